/*
 * Turns the rows of three catalog queries into one Catalogo, and gives each server's query of
 * foreign keys. ArmoCatalogo must read the table rows first, since column and index rows attach to
 * tables already listed; an unknown table name or a row of the wrong width throws
 * std::runtime_error. Index rows are grouped by consecutive index name, so the index query must
 * return each index's rows together and in key order. ConsultaForaneas picks its text by server
 * name, and any name but the three it tests gets the RDB$ query.
 */
#include "catalogo.h"

#include <algorithm>
#include <stdexcept>

namespace tarvilo::prueba {

namespace {

// Throws with the query's name and both widths, so a query returning too few or too many fields
// stops the build instead of reading out of range.
void CompruebaAncho(const std::vector<std::string>& fila, std::size_t ancho, const char* consulta)
{
    if (fila.size() != ancho)
        throw std::runtime_error(std::string("Fila de ") + consulta + " con " + std::to_string(fila.size()) +
                                 " campos en vez de " + std::to_string(ancho));
}

// Linear search by exact name; the reference stays usable because every table is pushed before the
// first lookup.
TablaServidor& TablaDe(Catalogo& c, const std::string& nombre)
{
    auto t = std::find_if(c.begin(), c.end(), [&](const TablaServidor& x) { return x.Nombre == nombre; });
    if (t == c.end()) throw std::runtime_error("El catálogo nombra una tabla que no lista: " + nombre);
    return *t;
}

// Empty text gives -1, the same as the defaults of Precision and Escala; text std::stoi cannot
// read makes it throw.
int Numero(const std::string& texto) { return texto.empty() ? -1 : std::stoi(texto); }

}  // namespace

Catalogo ArmoCatalogo(const Filas& tablas, const Filas& columnas, const Filas& indices)
{
    Catalogo c;
    for (const auto& f : tablas) {
        CompruebaAncho(f, 1, "tablas");
        // Columns and indexes start empty and are filled by the two loops below.
        c.push_back({f[0], {}, {}});
    }
    for (const auto& f : columnas) {
        CompruebaAncho(f, 6, "columnas");
        // NoNulo is true for any text but exactly "YES", so "NO" and an empty cell both count as
        // not null.
        TablaDe(c, f[0]).Columnas.push_back({f[1], f[2] != "YES", f[3], Numero(f[4]), Numero(f[5])});
    }
    for (const auto& f : indices) {
        CompruebaAncho(f, 5, "índices");
        auto& lista = TablaDe(c, f[0]).Indices;
        // A new index starts when the name differs from the last one on this table's list: rows
        // (T,PK,1,1,a), (T,PK,1,1,b), (T,IX,0,1,c) give PK(a,b) and IX(c).
        if (lista.empty() || lista.back().Nombre != f[1]) lista.push_back({f[1], f[2] == "1", f[3] == "1", {}});
        // Each row adds one column to the current index, so key order is row order.
        lista.back().Columnas.push_back(f[4]);
    }
    return c;
}

std::string ConsultaForaneas(std::string_view servidor)
{
    // unnest of conkey and confkey together, WITH ORDINALITY, yields one row per column pair, and
    // k.n keeps key order; confdeltype and confupdtype are one-letter codes, not rule names.
    if (servidor == "postgresql")
        return "SELECT t.relname, c.conname, p.relname, c.confdeltype, c.confupdtype, a.attname, b.attname "
               "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid JOIN pg_class p ON p.oid = c.confrelid "
               "CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(hija, padre, n) "
               "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.hija "
               "JOIN pg_attribute b ON b.attrelid = c.confrelid AND b.attnum = k.padre "
               "WHERE c.contype = 'f' ORDER BY c.conname, k.n";
    // SQLite keeps no key's name: its table and place stand for one.
    if (servidor == "sqlite")
        return "SELECT m.name, m.name || '_' || f.id, f.\"table\", f.on_delete, f.on_update, f.\"from\", f.\"to\" "
               "FROM sqlite_schema m JOIN pragma_foreign_key_list(m.name) f WHERE m.type = 'table' "
               "ORDER BY m.name, f.id, f.seq";
    // Limited to the current database through DATABASE(); rules are joined by schema, constraint
    // name and table.
    if (servidor == "mariadb")
        return "SELECT k.TABLE_NAME, k.CONSTRAINT_NAME, k.REFERENCED_TABLE_NAME, r.DELETE_RULE, r.UPDATE_RULE, "
               "k.COLUMN_NAME, k.REFERENCED_COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE k "
               "JOIN information_schema.REFERENTIAL_CONSTRAINTS r ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA "
               "AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME AND r.TABLE_NAME = k.TABLE_NAME "
               "WHERE k.TABLE_SCHEMA = DATABASE() AND k.REFERENCED_TABLE_NAME IS NOT NULL "
               "ORDER BY k.CONSTRAINT_NAME, k.ORDINAL_POSITION";
    // TRIM strips the blank padding of the fixed-width RDB$ name fields; columns are paired by
    // equal FIELD_POSITION in the key's index and in the referenced key's index.
    return "SELECT TRIM(rc.RDB$RELATION_NAME) AS T, TRIM(rc.RDB$CONSTRAINT_NAME) AS K, "
           "TRIM(pk.RDB$RELATION_NAME) AS P, TRIM(ref.RDB$DELETE_RULE) AS B, TRIM(ref.RDB$UPDATE_RULE) AS A, "
           "TRIM(s.RDB$FIELD_NAME) AS C, TRIM(ps.RDB$FIELD_NAME) AS R FROM RDB$RELATION_CONSTRAINTS rc "
           "JOIN RDB$REF_CONSTRAINTS ref ON ref.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME "
           "JOIN RDB$RELATION_CONSTRAINTS pk ON pk.RDB$CONSTRAINT_NAME = ref.RDB$CONST_NAME_UQ "
           "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
           "JOIN RDB$INDEX_SEGMENTS ps ON ps.RDB$INDEX_NAME = pk.RDB$INDEX_NAME "
           "AND ps.RDB$FIELD_POSITION = s.RDB$FIELD_POSITION "
           "WHERE rc.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY rc.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION";
}

}  // namespace tarvilo::prueba
