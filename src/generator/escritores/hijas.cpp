/*
 * Builds a separate child table for each multi-value or attachment column of a table that has a
 * primary key. Each child gets the parent's key columns, then either four attachment columns or
 * one Value column, plus a relation back to the parent that cascades deletes and updates. The
 * child key is the parent key plus FileName or Value. SinClave is a copy taken before that key
 * index is added.
 */
#include "generator/escritores/hijas.h"

namespace tarvilo {

namespace {

// Returns the first index marked Primary, or null. With null, VaATabla is false for every column
// and TablasHijas returns an empty list.
const Index* ClavePrimaria(const TableDef& tdf)
{
    for (const Index& idx : tdf.Indexes)
        if (idx.Primary) return &idx;
    return nullptr;
}

// A column of the parent's key as the child repeats it: the same type and
// size, never an autonumber, always given.
Field ColumnaDeClave(const Field& padre)
{
    Field f;
    f.Name = padre.Name;
    f.Type = padre.Type;
    f.Size = padre.Size;
    f.Precision = padre.Precision;
    f.Scale = padre.Scale;
    f.Required = true;
    return f;
}

// Sets only the name, type and size; every other member keeps Field's defaults.
Field Columna(std::string nombre, int type, std::int32_t size)
{
    Field f;
    f.Name = std::move(nombre);
    f.Type = static_cast<std::int16_t>(type);
    f.Size = size;
    return f;
}

}  // namespace

// Example: list name "Pedidos" and field "Fotos" give "Pedidos_Fotos". That one string names the
// child table, its list entry and its relation.
std::string NombreHija(std::string_view nombreLista, std::string_view campo)
{
    std::string nombre(nombreLista);
    nombre += '_';
    nombre += campo;
    return nombre;
}

bool VaATabla(const TableDef& tdf, std::size_t campo)
{
    // at() throws on an out-of-range index instead of reading past the fields. TipoDeValores is
    // tested for truth, so a type that yields no value type stays in the parent.
    const int type = tdf.Fields.at(campo).Type;
    return (type == tipo::Attachment || TipoDeValores(type)) && ClavePrimaria(tdf) != nullptr;
}

std::vector<TablaHija> TablasHijas(const TableDef& tdf, std::string_view nombreLista)
{
    std::vector<TablaHija> hijas;
    const Index* clave = ClavePrimaria(tdf);
    if (clave == nullptr) return hijas;
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        if (!VaATabla(tdf, i)) continue;
        const Field& campo = tdf.Fields[i];
        TablaHija h;
        h.Columna = i;
        h.NombreLista = NombreHija(nombreLista, campo.Name);
        h.Tabla.Name = h.NombreLista;
        h.Relacion.Name = h.NombreLista;
        h.Relacion.Table = std::string(nombreLista);
        h.Relacion.ForeignTable = h.NombreLista;
        h.Relacion.Attributes = relacion::BorraEnCascada | relacion::ActualizaEnCascada;
        std::string claveHija;
        for (const ColumnaClave& col : ColumnasDe(clave->Fields)) {
            // PosicionCampo gives Fields.size() for a name it cannot find. Such a key column is
            // skipped, and the child key holds only the columns that resolve.
            const std::size_t k = PosicionCampo(tdf, col.Nombre);
            if (k == tdf.Fields.size()) continue;
            const Field& deClave = tdf.Fields[k];
            h.Tabla.Fields.push_back(ColumnaDeClave(deClave));
            h.Relacion.Fields.push_back({deClave.Name, deClave.Name});
            // Each key column adds "+Name;". Example: key Id with a value column gives
            // "+Id;+Value".
            claveHija += "+" + deClave.Name + ";";
        }
        if (campo.Type == tipo::Attachment) {
            // Access's own names for the parts of an attachment.
            h.Tabla.Fields.push_back(Columna("FileName", tipo::Text, 255));
            h.Tabla.Fields.push_back(Columna("FileType", tipo::Text, 255));
            h.Tabla.Fields.push_back(Columna("FileData", tipo::LongBinary, 0));
            h.Tabla.Fields.push_back(Columna("FileTimeStamp", tipo::DateTime, 8));
            // Size minus 4 is FileName, the first of the four just pushed. It is required because
            // it is part of the child key.
            h.Tabla.Fields[h.Tabla.Fields.size() - 4].Required = true;
            claveHija += "+FileName";
        } else {
            // The dereference relies on VaATabla having passed for a non-attachment type, which
            // means TipoDeValores returned a value.
            Field valor = Columna("Value", *TipoDeValores(campo.Type), campo.Size);
            valor.Precision = campo.Precision;
            valor.Scale = campo.Scale;
            valor.Required = true;
            h.Tabla.Fields.push_back(valor);
            claveHija += "+Value";
        }
        // Copied before the key index is pushed, so only Tabla carries the index built from
        // claveHija.
        h.SinClave = h.Tabla;
        h.Tabla.Indexes.push_back({h.NombreLista + "_PK", true, true, claveHija});
        hijas.push_back(std::move(h));
    }
    return hijas;
}

}  // namespace tarvilo
