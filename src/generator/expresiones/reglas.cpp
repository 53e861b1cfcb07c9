// What Access computes and checks in a table, where the engine can do the
// same: validation rules as CHECK constraints, calculated columns as
// columns the engine computes. The expressions go through the one
// translator of Access expressions; what it cannot take is named in a
// comment with the reason, never dropped silently.
#include "generator/escritores/escritores.h"
#include "generator/expresiones/expresiones.h"
#include "model/texto.h"

#include <cctype>

namespace tarvilo {

namespace {

// `leidos`, when given, gets each field the expression reads.
ExpresionTraducida Traduzco(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string_view access,
                            UsoExpresion uso, std::string_view columna, std::vector<bool>* leidos = nullptr)
{
    const TableDef& tdf = t.Tdf;
    const std::string_view comoNumero = c.D.Expresiones.DecimalComoNumero;
    const auto nombre = [&](std::string_view campo) -> std::optional<std::string> {
        const std::size_t i = PosicionCampo(tdf, campo);
        if (i == tdf.Fields.size() || t.Complejas[i]) return std::nullopt;
        if (leidos != nullptr) (*leidos)[i] = true;
        std::string s;
        c.D.AgregoIdentificador(s, n.Columnas[i], n.ColumnasEscritas[i]);
        const int type = tdf.Fields[i].Type;
        if (!comoNumero.empty() && (type == tipo::Currency || type == tipo::Decimal)) return Relleno(comoNumero, {{'1', s}});
        return s;
    };
    const auto clase = [&](std::string_view campo) {
        const std::size_t i = PosicionCampo(tdf, campo);
        return i == tdf.Fields.size() ? ClaseValor::Desconocida : ClaseDeCampo(tdf.Fields[i].Type);
    };
    return TraduzcoExpresion(c.D, access, uso, columna, nombre, clase);
}

bool IgualesSinMayusculas(std::string_view a, std::string_view b)
{
    return Mayusculas(a) == Mayusculas(b);
}

// A calculated column's expression with every other calculated column it
// names written out in its place, in parentheses: engines compute a column
// only from stored ones. Deeper than the table has columns is a cycle.
std::optional<std::string> Expandida(const TableDef& tdf, std::string_view expresion, std::size_t profundidad = 0)
{
    if (profundidad > tdf.Fields.size()) return std::nullopt;
    std::string r;
    for (std::size_t i = 0; i < expresion.size(); ++i) {
        if (expresion[i] != '[') {
            r += expresion[i];
            continue;
        }
        const std::size_t fin = expresion.find(']', i);
        if (fin == std::string_view::npos) return std::string(expresion);  // the translator says why
        const std::string_view nombre = expresion.substr(i + 1, fin - i - 1);
        const Field* calculado = nullptr;
        for (const Field& f : tdf.Fields)
            if (!f.Expression.empty() && IgualesSinMayusculas(f.Name, nombre)) calculado = &f;
        if (calculado == nullptr) {
            r.append(expresion.substr(i, fin - i + 1));
        } else {
            const auto dentro = Expandida(tdf, calculado->Expression, profundidad + 1);
            if (!dentro) return std::nullopt;
            r += '(' + *dentro + ')';
        }
        i = fin;
    }
    return r;
}

}  // namespace

ExpresionTraducida ColumnaGenerada(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::size_t i)
{
    const auto expandida = Expandida(t.Tdf, t.Tdf.Fields[i].Expression);
    if (!expandida) return {"", "las columnas calculadas se nombran unas a otras en círculo"};
    return Traduzco(c, t, n, *expandida, UsoExpresion::Generada, "");
}

bool ConColumnaGenerada(const Contexto& c, const Field& campo)
{
    return !campo.Expression.empty() && !c.D.R.ColumnaGenerada.empty();
}

namespace {

// One rule of field `campo` (Fields.size() for the table's own) as Access
// keeps it, and as the engine's CHECK condition or why there is none.
struct Regla {
    std::string Access;
    ExpresionTraducida Condicion;
};

Regla ReglaDe(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::size_t campo, bool noVacio,
              std::vector<bool>* leidos = nullptr)
{
    const TableDef& tdf = t.Tdf;
    const bool deTabla = campo >= tdf.Fields.size();
    const Field* f = deTabla ? nullptr : &tdf.Fields[campo];
    Regla r;
    if (noVacio)
        r.Access = f->Type == tipo::Memo ? "Len([" + f->Name + "])>0" : "<>\"\"";
    else
        r.Access = std::string(Recortar(deTabla ? tdf.ValidationRule : f->ValidationRule));
    if (c.D.R.AgregaRegla.empty())
        r.Condicion.Motivo = "este motor no tiene restricciones CHECK";
    else
        r.Condicion = Traduzco(c, t, n, r.Access, UsoExpresion::Check, deTabla ? "" : std::string_view(f->Name), leidos);
    return r;
}

}  // namespace

std::vector<bool> ColumnasEnReglas(const Contexto& c, const TablaPreparada& t, const NombresTabla& n)
{
    const TableDef& tdf = t.Tdf;
    std::vector<bool> leidos(tdf.Fields.size());
    if (!c.Opciones.Validaciones) return leidos;
    const auto leo = [&](std::size_t campo, bool noVacio) {
        std::vector<bool> estos(tdf.Fields.size());
        if (ReglaDe(c, t, n, campo, noVacio, &estos).Condicion.Texto.empty()) return;
        if (campo < tdf.Fields.size()) estos[campo] = true;
        for (std::size_t i = 0; i < estos.size(); ++i) leidos[i] = leidos[i] || estos[i];
    };
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        const Field& f = tdf.Fields[i];
        if (t.Complejas[i]) continue;
        if (!Recortar(f.ValidationRule).empty()) leo(i, false);
        if (!f.AllowZeroLength && (f.Type == tipo::Text || f.Type == tipo::Memo)) leo(i, true);
    }
    if (!Recortar(tdf.ValidationRule).empty()) leo(tdf.Fields.size(), false);
    return leidos;
}

namespace {

// Every rule of the table: its comment lines into `notas`, and each one the
// engine takes, by its constraint's written name and its condition, to `agrego`.
template <typename Agrego>
void RecorroReglas(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& notas,
                   Agrego agrego)
{
    const TableDef& tdf = t.Tdf;
    for (const NombresTabla::Regla& regla : n.Reglas) {
        const bool deTabla = regla.Campo >= tdf.Fields.size();
        const Field* campo = deTabla ? nullptr : &tdf.Fields[regla.Campo];
        const Regla r = ReglaDe(c, t, n, regla.Campo, regla.NoVacio);
        const std::string& access = r.Access;
        const ExpresionTraducida& x = r.Condicion;
        const std::string que = deTabla ? n.Tabla : n.Tabla + "." + n.Columnas[regla.Campo];
        const std::string descripcion =
            regla.NoVacio ? "Cadena vacía no permitida en " + que : "Regla de validación de " + que;
        if (x.Texto.empty()) {
            c.D.Comentario(notas, descripcion + " omitida: " + access + " (" + x.Motivo + ")");
            continue;
        }
        const std::string& mensaje = deTabla ? tdf.ValidationText : campo->ValidationText;
        if (!regla.NoVacio && !mensaje.empty()) c.D.Comentario(notas, descripcion + ", en Access " + access + ": ", mensaje);
        std::string nombre;
        c.D.AgregoIdentificador(nombre, regla.Nombre, regla.Escrita);
        agrego(nombre, x.Texto);
    }
}

}  // namespace

void EscriboReglas(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::string& datos)
{
    std::string tabla;
    c.D.AgregoObjeto(tabla, n.Tabla, n.TablaEscrita);
    RecorroReglas(c, t, n, datos, [&](const std::string& nombre, const std::string& condicion) {
        Relleno(datos, c.D.R.AgregaRegla, {{'T', tabla}, {'N', nombre}, {'X', condicion}});
        Linea(datos, c.D.R.Terminador);
    });
}

void ReglasEnTabla(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, RestriccionesEnTabla& r)
{
    RecorroReglas(c, t, n, r.Notas, [&](const std::string& nombre, const std::string& condicion) {
        r.Clausulas.push_back(Relleno(c.D.R.AgregaRegla, {{'N', nombre}, {'X', condicion}}));
    });
}

}  // namespace tarvilo
