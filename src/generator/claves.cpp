#include "generator/escritores.h"
#include "generator/nombres.h"

namespace tarvilo {

namespace {

struct ColumnaClave {
    char Orden;  // '+' or '-'
    std::string_view Nombre;
};

// "+A;-B" as its entries. Only a ";" before an order mark separates entries,
// so a name may hold ";" or "+" and still be one name.
std::vector<ColumnaClave> ColumnasDe(std::string_view fields)
{
    std::vector<ColumnaClave> columnas;
    const auto esMarca = [](char c) { return c == '+' || c == '-'; };
    std::size_t i = 0;
    while (i < fields.size()) {
        char orden = '+';
        if (esMarca(fields[i])) orden = fields[i++];
        std::size_t j = i;
        while (j < fields.size() && !(fields[j] == ';' && j + 1 < fields.size() && esMarca(fields[j + 1]))) ++j;
        columnas.push_back({orden, fields.substr(i, j - i)});
        i = j + 1;
    }
    return columnas;
}

std::string LineaAlmacenamiento(const Contexto& c)
{
    const std::string& ts = c.Config.TablespaceIndices;
    if (ts.empty()) return "STORAGE (MAXEXTENTS UNLIMITED);";
    return "TABLESPACE \"" + ts + "\" STORAGE (MAXEXTENTS UNLIMITED);";
}

std::string Sustituyo(std::string_view plantilla, std::string_view T, std::string_view N, std::string_view F)
{
    std::string r;
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] == '%' && i + 1 < plantilla.size()) {
            const char m = plantilla[i + 1];
            if (m == 'T' || m == 'N' || m == 'F') {
                r += m == 'T' ? T : m == 'N' ? N : F;
                ++i;
                continue;
            }
        }
        r += plantilla[i];
    }
    return r;
}

// Writes "\n"-separated lines, the last one left open when `abierta`.
void EscriboLineas(std::string& s, std::string_view texto, bool abierta)
{
    std::size_t ini = 0;
    for (auto fin = texto.find('\n'); fin != std::string_view::npos; fin = texto.find('\n', ini)) {
        Linea(s, texto.substr(ini, fin - ini));
        ini = fin + 1;
    }
    s += texto.substr(ini);
    if (!abierta) s += FinLinea;
}

void ClaveOracle(const Contexto& c, std::string& datos, std::string_view T, const Index& clave, const std::string& F)
{
    Linea(datos, "CREATE UNIQUE INDEX " + Calificado(c, clave.Name) + " ON " + Calificado(c, T) + "(" + F + ")");
    Linea(datos, LineaAlmacenamiento(c));
    Linea(datos, "ALTER TABLE " + Calificado(c, T) + " ADD( CONSTRAINT " + Citado(c.Cual, clave.Name) +
                     " PRIMARY KEY (" + F + "));");
}

const Index* PrimeraPrimaria(const TableDef& tdf)
{
    for (const Index& i : tdf.Indexes)
        if (i.Primary) return &i;
    return nullptr;
}

}  // namespace

std::string ListaCamposIndice(int cual, std::string_view fields, bool descendentes)
{
    std::string lista;
    for (const ColumnaClave& col : ColumnasDe(fields)) {
        if (!lista.empty()) lista += ", ";
        lista += Identificador(cual, col.Nombre);
        if (descendentes && col.Orden == '-') lista += " DESC";
    }
    return lista;
}

void EscriboClavePrimaria(const Contexto& c, const TableDef& tdf, std::string_view tabla, std::string& datos)
{
    const Index* clave = PrimeraPrimaria(tdf);
    const bool cierraConClave = !c.R.ClaveEnLinea && c.R.ComaTrasUltimaColumna;
    if (clave == nullptr) {
        // The key line is what closes this engine's statement; close it anyway.
        if (cierraConClave) {
            Linea(datos, ")");
            Linea(datos, "");
        }
        return;
    }
    Comentario(datos, c.Cual, "Clave Primaria");
    const std::string F = ListaCamposIndice(c.Cual, clave->Fields, false);
    if (c.Cual == 2)
        ClaveOracle(c, datos, tabla, *clave, F);
    else
        EscriboLineas(datos,
                      Sustituyo(c.R.ClavePrimaria, Identificador(c.Cual, tabla), Identificador(c.Cual, clave->Name), F),
                      c.R.ClaveEnLinea);
    if (!c.R.ClaveEnLinea) Linea(datos, "");
}

void EscriboIndices(const Contexto& c, const TableDef& tdf, std::string_view tabla, Destino& d)
{
    const RasgosMotor& r = c.R;
    std::string& indices = r.IndicesEnLinea ? d.Datos : d.Indices;
    std::string cierre(")");
    cierre += r.Terminador;
    bool HayIndices = false;
    for (const Index& idx : tdf.Indexes) {
        if (idx.Primary) continue;
        const std::string F = ListaCamposIndice(c.Cual, idx.Fields, true);
        if (!HayIndices) {
            if (r.IndicesEnLinea)
                Linea(d.Datos, ",");
            else if (r.ClaveEnLinea)
                Linea(d.Datos, cierre);
            Comentario(indices, c.Cual, "Indices");
            HayIndices = true;
        } else if (r.IndicesEnLinea) {
            Linea(d.Datos, ",");
        }

        if (r.IndicesEnLinea) {
            d.Datos += std::string(Sangria) + (idx.Unique ? "UNIQUE " : "INDEX ") + Identificador(c.Cual, idx.Name) +
                       " (" + F + ")";
            continue;
        }
        const std::string palabras = idx.Unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
        if (c.Cual == 2) {
            Linea(indices, palabras + Calificado(c, idx.Name) + " ON " + Calificado(c, tabla) + "(" + F + ")");
            Linea(indices, LineaAlmacenamiento(c));
        } else {
            Linea(indices, palabras + Identificador(c.Cual, idx.Name) + " ON " + Identificador(c.Cual, tabla) +
                               std::string(r.AntesColumnasIndice) + "(" + F + ")" + std::string(r.Terminador));
        }
        if (r.LineaTrasIndice) Linea(indices, "");
    }

    if (r.IndicesEnLinea) {
        Linea(d.Datos, ") ENGINE=InnoDB;");
        Linea(d.Datos, "");
    } else if (r.ClaveEnLinea) {
        if (!HayIndices) Linea(d.Datos, cierre);
        Linea(indices, "");
    }
}

}  // namespace tarvilo
