// What the scripts for the engines' current releases write differently: the
// columns that must leave the row for it to fit, and the notes before a
// table that say what was left out or changed.
#include "generator/escritores/escritores.h"
#include "generator/expresiones/expresiones.h"
#include "generator/escritores/hijas.h"
#include "model/texto.h"

#include <algorithm>
#include <cctype>

namespace tarvilo {

// The engine's out-of-row rule, when it has one, picks the columns from the table definition and
// from which fields some index names. An engine without the rule gets an empty vector, and callers
// read that as "no column moves".
std::vector<bool> ColumnasATexto(const Contexto& c, const TablaPreparada& t)
{
    const auto columnas = c.D.R.FueraDeFila.Columnas;
    return columnas == nullptr ? std::vector<bool>() : columnas(t.Tdf, t.Indexado);
}

// Starts from the out-of-row columns and adds every Memo or LongBinary field whose type the engine
// takes in full (OrigenTipo::Completo). For example, with three fields, no out-of-row rule and a
// full-typed Memo at field 1, the result is {false, true, false}.
std::vector<bool> ColumnasLargas(const Contexto& c, const TablaPreparada& t)
{
    const TableDef& tdf = t.Tdf;
    std::vector<bool> largas = ColumnasATexto(c, t);
    // ColumnasATexto may return an empty vector, so this resize pads it with false to one flag per
    // field. Without it, largas[i] would index past the end.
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
    // The order of these checks sets the note. Without ConservaAccess, every attachment or
    // multi-value column is omitted. With it, such a column is omitted only from a table that has
    // no primary key for the child table to refer to. Otherwise the note names the child table as
    // NombreDeTabla names it.
    if (!c.D.R.ConservaAccess)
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
    // This is worked out once per table. An empty optional differs from every index i, so when no
    // autonumber is the key, every autonumber gets the note below.
    const std::optional<std::size_t> clave = AutonumericoClave(c, t);
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        const Field& campo = tdf.Fields[i];
        // A complex column gets only its own note; the checks that follow do not apply to it.
        if (t.Complejas[i]) {
            notas.push_back(NotaCompleja(c, t, n, i));
            continue;
        }
        if (r.ClaveEnAutonumerico && EsAutonumerico(campo) && clave != i)
            notas.push_back("Autonumérico " + n.Columnas[i] +
                            " escrito como un entero: este motor numera solo una clave primaria de una columna");
        if (!campo.Expression.empty()) {
            std::string nota = "Columna calculada " + n.Columnas[i] + ", en Access " + campo.Expression;
            // A computed column the engine can generate is noted only when its translation comes
            // back empty, with the reason. One the engine cannot generate is always noted with its
            // Access expression.
            if (ConColumnaGenerada(c, campo)) {
                const ExpresionTraducida x = ColumnaGenerada(c, t, n, i);
                if (x.Texto.empty()) notas.push_back(nota + ": se escribe sin calcular (" + x.Motivo + ")");
            } else {
                notas.push_back(std::move(nota));
            }
        }
        // This is noted only when the engine takes the decimal type in full. For example,
        // precision 38 against a maximum of 28 reads "reducida de 38 a 28".
        if (campo.Type == tipo::Decimal && campo.Precision > c.D.PrecisionMaxima() &&
            c.D.Tipo(FilaDecimal).Origen == OrigenTipo::Completo)
            notas.push_back("Precisión de " + n.Columnas[i] + " reducida de " + std::to_string(campo.Precision) +
                            " a " + std::to_string(c.D.PrecisionMaxima()) + ": la mayor de este motor");
        // Defaults are checked only where Access is kept, the default is not blank and the field
        // is not an autonumber. A column with no type (OrigenTipo::Ninguno) is skipped too. A note
        // is made only when the translated value is empty.
        if (!r.ConservaAccess || Recortar(campo.DefaultValue).empty() || EsAutonumerico(campo)) continue;
        const TipoColumna tipo = TipoDeColumna(c, t, i, false);
        if (tipo.Origen == OrigenTipo::Ninguno) continue;
        const DefectoTraducido d = TraduzcoDefecto(c.D, campo, tipo.Nombre);
        if (d.Valor.empty())
            notas.push_back("Valor predeterminado omitido en " + n.Columnas[i] + ": " + campo.DefaultValue + " (" +
                            d.Motivo + ")");
    }
    // This table is the copy written without the key its twin ConClave has. The key's columns are
    // listed by field, skipping any key column that names no field.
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
    // All out-of-row columns go into one note: the engine's note text followed by their names,
    // separated by commas.
    const std::vector<bool> aTexto = ColumnasATexto(c, t);
    std::string cambiadas;
    for (std::size_t i = 0; i < aTexto.size(); ++i)
        if (aTexto[i]) cambiadas += (cambiadas.empty() ? "" : ", ") + n.Columnas[i];
    if (!cambiadas.empty()) notas.push_back(std::string(r.FueraDeFila.Nota) + cambiadas);
    return notas;
}

}  // namespace tarvilo
