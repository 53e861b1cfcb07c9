// What the scripts for the engines' current releases write differently: the
// MySQL columns that must leave the row for InnoDB to take it, and the notes
// before a table that say what was left out or changed.
#include "generator/escritores.h"
#include "generator/expresiones.h"
#include "generator/hijas.h"
#include "model/texto.h"

#include <algorithm>
#include <cctype>

namespace tarvilo {

namespace {

// Bytes of a column in an InnoDB row of utf8mb4 text: inline, and as the
// 65,535-byte limit counts it. Columns longer than 255 bytes may leave the
// page, and then only a pointer stays.
struct Huella {
    std::size_t EnPagina;
    std::size_t EnFila;
    bool Variable;
};

Huella HuellaMySql(const Field& campo)
{
    if (EsComplejo(campo.Type)) return {0, 0, false};
    constexpr std::size_t Puntero = 42;
    const auto variable = [&](std::size_t bytes) {
        return Huella{bytes > 255 ? Puntero : bytes, bytes + (bytes > 255 ? 2 : 1), true};
    };
    switch (campo.Type) {
    case tipo::Boolean:
    case tipo::Byte: return {1, 1, false};
    case tipo::Integer: return {2, 2, false};
    case tipo::Long:
    case tipo::Single: return {4, 4, false};
    case tipo::Double:
    case tipo::BigInt:
    case tipo::DateTime:
    case tipo::DateTimeExt: return {8, 8, false};
    case tipo::Currency: return {9, 9, false};
    case tipo::Decimal: return {16, 16, false};
    case tipo::Guid: return variable(152);
    case tipo::Text: return variable(4 * static_cast<std::size_t>(std::max(campo.Size, 0)));
    case tipo::Binary: return variable(static_cast<std::size_t>(std::max(campo.Size, 0)));
    default: return {Puntero, 12, true};  // Memo, OLE object: TEXT and BLOB types
    }
}

}  // namespace

std::vector<bool> ColumnasATexto(const Contexto& c, const TablaPreparada& t)
{
    if (!c.D.R.TextoFueraDeFila) return {};
    const TableDef& tdf = t.Tdf;
    std::vector<bool> aTexto(tdf.Fields.size(), false);
    std::vector<Huella> huellas;
    for (const Field& campo : tdf.Fields) huellas.push_back(HuellaMySql(campo));
    const auto cabe = [&] {
        std::size_t enPagina = 5 + 13 + 6 + (tdf.Fields.size() + 7) / 8, enFila = 0;
        for (const Huella& h : huellas) {
            enPagina += h.EnPagina + (h.Variable ? 2 : 0);
            enFila += h.EnFila;
        }
        return enPagina <= 8000 && enFila <= 65000;
    };
    while (!cabe()) {
        std::size_t mayor = tdf.Fields.size();
        for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
            const Field& f = tdf.Fields[i];
            if (f.Type != tipo::Text || aTexto[i] || t.Indexado[i]) continue;
            if (mayor == tdf.Fields.size() || f.Size > tdf.Fields[mayor].Size) mayor = i;
        }
        if (mayor == tdf.Fields.size()) break;
        aTexto[mayor] = true;
        huellas[mayor] = {42, 12, true};
    }
    return aTexto;
}

std::vector<bool> ColumnasLargas(const Contexto& c, const TablaPreparada& t)
{
    const TableDef& tdf = t.Tdf;
    std::vector<bool> largas = ColumnasATexto(c, t);
    largas.resize(tdf.Fields.size());
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        const Field& f = tdf.Fields[i];
        if ((f.Type == tipo::Memo || f.Type == tipo::LongBinary) &&
            c.D.Tipo(*FilaDeTipo(f.Type)).Origen == OrigenTipo::Completo)
            largas[i] = true;
    }
    return largas;
}

namespace {

// What a complex column holds, and where the script puts it.
std::string NotaCompleja(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::size_t i)
{
    const Field& campo = t.Tdf.Fields[i];
    const std::string columna = "Columna " + n.Columnas[i];
    if (campo.Type == tipo::VersionHistory)
        return columna + " omitida: guarda el historial de versiones de un memo de solo anexar";
    const std::string que = campo.Type == tipo::Attachment ? "los archivos adjuntos" : "los valores múltiples";
    if (!c.D.R.ComplejasEnTablas)
        return columna + " omitida: Access guarda " + que + " de cada fila en una tabla oculta";
    if (!VaATabla(t.Tdf, i)) return columna + " omitida: la tabla no tiene clave primaria a la que referir " + que;
    return columna + " escrita como la tabla " + NombreDeTabla(c.D, NombreHija(t.NombreLista, campo.Name)) +
           ", con " + que + " de cada fila";
}

}  // namespace

std::vector<std::string> NotasTabla(const Contexto& c, const TablaPreparada& t, const NombresTabla& n)
{
    std::vector<std::string> notas;
    const TableDef& tdf = t.Tdf;
    const RasgosMotor& r = c.D.R;
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        const Field& campo = tdf.Fields[i];
        if (t.Complejas[i]) {
            notas.push_back(NotaCompleja(c, t, n, i));
            continue;
        }
        if (!campo.Expression.empty()) {
            std::string nota = "Columna calculada " + n.Columnas[i] + ", en Access " + campo.Expression;
            if (ConColumnaGenerada(c, campo)) {
                const ExpresionTraducida x = ColumnaGenerada(c, t, n, i);
                if (x.Texto.empty()) notas.push_back(nota + ": se escribe sin calcular (" + x.Motivo + ")");
            } else {
                notas.push_back(std::move(nota));
            }
        }
        if (campo.Type == tipo::Decimal && campo.Precision > c.D.PrecisionMaxima() &&
            c.D.Tipo(FilaDecimal).Origen == OrigenTipo::Completo)
            notas.push_back("Precisión de " + n.Columnas[i] + " reducida de " + std::to_string(campo.Precision) +
                            " a " + std::to_string(c.D.PrecisionMaxima()) + ": la mayor de este motor");
        if (!r.TraduceDefectos || Recortar(campo.DefaultValue).empty() || EsAutonumerico(campo)) continue;
        const TipoColumna tipo = TipoDeColumna(c, t, i, false);
        if (tipo.Origen == OrigenTipo::Ninguno) continue;
        const DefectoTraducido d = TraduzcoDefecto(c.D, campo, tipo.Nombre);
        if (d.Valor.empty())
            notas.push_back("Valor predeterminado omitido en " + n.Columnas[i] + ": " + campo.DefaultValue + " (" +
                            d.Motivo + ")");
    }
    if (t.ConClave != nullptr && t.ConClave->Primaria < t.ConClave->Tdf.Indexes.size()) {
        const TablaPreparada& con = *t.ConClave;
        std::string columnas;
        for (const ColumnaIndice& col : con.ColumnasIndices[con.Primaria])
            if (col.Campo < n.Columnas.size()) columnas += (columnas.empty() ? "" : ", ") + n.Columnas[col.Campo];
        notas.push_back("Clave primaria (" + columnas + ") omitida: ocuparía " +
                        std::to_string(BytesClave(c, con, con.Primaria)) + " bytes, más de los " +
                        std::to_string(r.LargoClave) + " que admite este motor en una clave");
    }
    if (c.Opciones.Comentarios)
        for (std::string& nota : NotasDescripciones(c, t, n)) notas.push_back(std::move(nota));
    const std::vector<bool> aTexto = ColumnasATexto(c, t);
    std::string cambiadas;
    for (std::size_t i = 0; i < aTexto.size(); ++i)
        if (aTexto[i]) cambiadas += (cambiadas.empty() ? "" : ", ") + n.Columnas[i];
    if (!cambiadas.empty())
        notas.push_back("Columnas escritas como TEXT para que la fila quepa en InnoDB: " + cambiadas);
    return notas;
}

}  // namespace tarvilo
