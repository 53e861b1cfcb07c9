// Rows that every engine's literals must carry across whole: the extremes
// of each type, dates Access counts in its own way, texts with quotes,
// backslashes, line breaks and characters outside the Basic Multilingual
// Plane, NULL beside the empty text, binary data. The generator's tests and
// the server suite load the same ones.
#pragma once

#include "generator/corrida/opciones.h"
#include "model/base_memoria.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tarvilo::prueba {

// A default Valor, with no class set here, stands for NULL in these rows.
inline Valor VNulo() { return {}; }

// Base of the builders below. Only Tipo is set, so every other member keeps Valor's default until
// the caller fills the one its class uses.
inline Valor VClase(Valor::Clase clase)
{
    Valor v;
    v.Tipo = clase;
    return v;
}

// Booleans travel in Entero as 1 or 0.
inline Valor VSi(bool si)
{
    Valor v = VClase(Valor::Clase::Booleano);
    v.Entero = si ? 1 : 0;
    return v;
}

inline Valor VEntero(std::int64_t n)
{
    Valor v = VClase(Valor::Clase::Entero);
    v.Entero = n;
    return v;
}

// Entero carries the amount as a count of ten-thousandths, Access's Currency scale. The row value
// 123400 stands for 12.34.
inline Valor VMoneda(std::int64_t diezmilesimas)
{
    Valor v = VClase(Valor::Clase::Moneda);
    v.Entero = diezmilesimas;
    return v;
}

// The float is widened into Real, and the widening is exact, so float's max and denorm_min reach
// the writers unchanged.
inline Valor VSimple(float x)
{
    Valor v = VClase(Valor::Clase::Simple);
    v.Real = x;
    return v;
}

inline Valor VDoble(double x)
{
    Valor v = VClase(Valor::Clase::Doble);
    v.Real = x;
    return v;
}

// Access's day number: days from 1899-12-30, the time as its fraction.
inline Valor VFecha(double dia)
{
    // The rows' 38051.588298611111 is 2004-03-05 14:07:09: 38051 days after the origin, and
    // 0.5882986 of 86400 seconds is 50829 s. For negative values the integer part counts days back
    // while the fraction still adds time, so -1.75 is 1899-12-29 18:00.
    Valor v = VClase(Valor::Clase::Fecha);
    v.Real = dia;
    return v;
}

// Carried as text with seven fraction digits, as the rows give them.
inline Valor VFechaExtendida(std::string texto)
{
    Valor v = VClase(Valor::Clase::FechaExtendida);
    v.Texto = std::move(texto);
    return v;
}

// Kept as text, so the rows' 28 significant digits reach the writers without passing through a
// double.
inline Valor VDecimal(std::string texto)
{
    Valor v = VClase(Valor::Clase::Decimal);
    v.Texto = std::move(texto);
    return v;
}

inline Valor VTexto(std::string texto)
{
    Valor v = VClase(Valor::Clase::Texto);
    v.Texto = std::move(texto);
    return v;
}

inline Valor VBytes(std::vector<std::uint8_t> bytes)
{
    Valor v = VClase(Valor::Clase::Binario);
    v.Bytes = std::move(bytes);
    return v;
}

// A Guid keeps its 16 bytes in Bytes, the same member binary data uses; only the class tells them
// apart.
inline Valor VGuid(std::vector<std::uint8_t> bytes)
{
    Valor v = VClase(Valor::Clase::Guid);
    v.Bytes = std::move(bytes);
    return v;
}

// A multi-value or attachment cell. Each inner vector is one sub-row: one text per value for a
// multi-value column, or name, type, data and date for an attachment, as the Etiquetas rows show.
inline Valor VLista(std::vector<std::vector<Valor>> filas)
{
    Valor v = VClase(Valor::Clase::Compleja);
    v.Filas = std::move(filas);
    return v;
}

// tipo is narrowed to the 16-bit Type. Size 0 is left for the columns given no size here: Memo,
// LongBinary and Attachment.
inline Field FCampo(std::string nombre, int tipo, std::int32_t size = 0, std::int32_t atributos = 0)
{
    Field f;
    f.Name = std::move(nombre);
    f.Type = static_cast<std::int16_t>(tipo);
    f.Size = size;
    f.Attributes = atributos;
    return f;
}

// A memo past every engine's limit on one literal, with line breaks,
// quotes and backslashes along it.
inline std::string MemoLargo()
{
    // size() counts UTF-8 bytes, and í, ñ, ú and the emoji each take more than one. The loop stops
    // after the first line that reaches 100000 bytes, so the memo runs a little past that mark.
    std::string s;
    for (int i = 0; s.size() < 100000; ++i)
        s += "Línea " + std::to_string(i) + ": 'comillas' \\barra\\ y ñandú 😀\r\n";
    return s;
}

struct BaseConFilas {
    std::vector<TableDef> Tablas;
    std::vector<Relation> Relaciones;
    FilasMemoria Filas;  // by upper-cased table name
    // The list in the order the wizard shows it: the children first, so that
    // the run must put their parents before them.
    std::vector<EntradaLista> Lista() const
    {
        std::vector<EntradaLista> lista;
        for (const TableDef& t : Tablas) lista.push_back({t.Name, true});
        return lista;
    }
    OrigenMemoria Origen() const
    {
        // The rows are copied in after the tables and relations, keyed the same way Filas keys
        // them.
        OrigenMemoria o(Tablas, Relaciones);
        o.filas = Filas;
        return o;
    }
};

// `todas`: the types that only the current releases give a column of their
// own (Currency exact, Binary, OLE object, Replication ID, Decimal, Date/Time
// Extended) and the multi-value and attachment columns. Without it, types
// that the original releases' tables give a column that loads on today's
// PostgreSQL, MariaDB and Firebird.
inline BaseConFilas FilasDificiles(bool todas)
{
    using L = std::numeric_limits<double>;
    using LF = std::numeric_limits<float>;
    using LL = std::numeric_limits<std::int64_t>;
    BaseConFilas b;

    TableDef pedidos{"Pedidos",
                     0,
                     {FCampo("Id", tipo::Long, 4, AtributoAutoIncremento), FCampo("Cliente", tipo::Long, 4),
                      FCampo("Importe", tipo::Double, 8), FCampo("Fecha", tipo::DateTime, 8)},
                     {{"PrimaryKey", true, true, "+Id"}, {"ClientesPedidos", false, false, "+Cliente"}}};
    TableDef clientes{"Clientes",
                      0,
                      {FCampo("Id", tipo::Long, 4, AtributoAutoIncremento), FCampo("Nombre", tipo::Text, 60),
                       FCampo("Notas", tipo::Memo), FCampo("Alta", tipo::DateTime, 8), FCampo("Activo", tipo::Boolean, 1),
                       FCampo("Puntos", tipo::Integer, 2), FCampo("Nivel", tipo::Byte, 1), FCampo("Ratio", tipo::Double, 8),
                       FCampo("Peso", tipo::Single, 4), FCampo("Grande", tipo::BigInt, 8)},
                      {{"PrimaryKey", true, true, "+Id"}}};
    // Nombre becomes required. The row with Id 41 gives it the empty text, which must stay
    // distinct from NULL in a NOT NULL column.
    clientes.Fields[1].Required = true;
    // Notas is the table with neither a key nor an index.
    TableDef notas{"Notas", 0, {FCampo("Texto", tipo::Text, 20), FCampo("Cuando", tipo::DateTime, 8)}, {}};

    const std::string memo = MemoLargo();
    // One row per client, in field order. Puntos spans -32768 to 32767, Nivel 0 to 255, and Grande
    // the int64 range. Ratio takes double's largest, smallest subnormal and negated smallest
    // normal values; Peso takes float's largest and smallest subnormal. Alta runs from -657434
    // (100-01-01) to 2958465.999988426 (9999-12-31 23:59:59), the ends of Access's date range. The
    // last row's Nombre is GO, the word SQL Server scripts use as a batch separator.
    std::vector<std::vector<Valor>> filasClientes{
        {VEntero(1), VTexto("O'Brien \\ C:\\tmp \\' ''"), VTexto("línea 1\r\nlínea 2\ttab\nsolo LF\rsolo CR"),
         VFecha(38051.588298611111), VSi(true), VEntero(-32768), VEntero(255), VDoble(L::max()), VSimple(LF::max()),
         VEntero(LL::max())},
        {VEntero(2), VTexto("😀 fuera del plano básico, ñ y €"), VTexto(""), VFecha(-1.75), VSi(false), VEntero(32767),
         VEntero(0), VDoble(L::denorm_min()), VSimple(LF::denorm_min()), VEntero(LL::min())},
        {VEntero(41), VTexto(""), VNulo(), VFecha(-657434), VNulo(), VEntero(0), VNulo(), VDoble(0.1), VSimple(0.1f),
         VEntero(0)},
        {VEntero(7), VTexto("GO"), VTexto(memo), VFecha(2958465.999988426), VSi(true), VEntero(-1), VEntero(1),
         VDoble(-L::min()), VSimple(-1.5f), VEntero(1)},
    };
    // Each order points at a client Id that exists (1, 2 and 41), so the ClientesPedidos relation
    // holds on every row. The last order leaves both Importe and Fecha NULL.
    std::vector<std::vector<Valor>> filasPedidos{
        {VEntero(10), VEntero(1), VDoble(1234.5), VFecha(45000.25)},
        {VEntero(11), VEntero(2), VDoble(-0.000123), VFecha(-0.5)},
        {VEntero(12), VEntero(41), VNulo(), VNulo()},
    };
    // 1.5 is 1899-12-31 12:00, a date with a time part that falls before 1900.
    std::vector<std::vector<Valor>> filasNotas{
        {VTexto("sin clave"), VFecha(1.5)},
        {VTexto("otra"), VNulo()},
    };

    // The six columns pushed onto Clientes here line up, in order, with the six values each row of
    // mas adds.
    if (todas) {
        clientes.Fields.push_back(FCampo("Saldo", tipo::Currency, 8));
        clientes.Fields.push_back(FCampo("Firma", tipo::Binary, 16));
        clientes.Fields.push_back(FCampo("Foto", tipo::LongBinary));
        clientes.Fields.push_back(FCampo("Clave", tipo::Guid, 16));
        clientes.Fields.push_back(FCampo("Tasa", tipo::Decimal, 16));
        // Precision 28 and scale 6 fit the widest texts below exactly: 22 integer digits plus 6
        // decimals.
        clientes.Fields.back().Precision = 28;
        clientes.Fields.back().Scale = 6;
        clientes.Fields.push_back(FCampo("Marca", tipo::DateTimeExt, 8));
        std::vector<std::uint8_t> foto;
        // 40000 bytes whose values wrap past 255, since i * 7 is cut to its low byte.
        for (int i = 0; i < 40000; ++i) foto.push_back(static_cast<std::uint8_t>(i * 7));
        const std::vector<std::uint8_t> guid{0x6F, 0x96, 0x19, 0xFF, 0x8B, 0x86, 0xD0, 0x11,
                                             0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF};
        // Currency spans int64's range, and an empty binary sits beside a NULL one. The decimals
        // reach both the scale's smallest step, 0.000001, and the largest value precision 28
        // allows.
        const std::vector<std::vector<Valor>> mas{
            {VMoneda(LL::min()), VBytes({0x00, 0xFF, 0x10, 0x27, 0x5C}), VBytes(foto), VGuid(guid),
             VDecimal("-1234567890123456789012.123456"), VFechaExtendida("2004-03-05 14:07:09.1234000")},
            {VMoneda(LL::max()), VBytes({}), VNulo(), VNulo(), VDecimal("0.000001"),
             VFechaExtendida("0001-01-01 00:00:00.0000000")},
            {VMoneda(0), VNulo(), VBytes({0x5C, 0x27, 0x0D, 0x0A, 0x09}), VGuid(std::vector<std::uint8_t>(16, 0)),
             VDecimal("0"), VNulo()},
            {VMoneda(123400), VBytes({0x01}), VNulo(), VNulo(), VDecimal("9999999999999999999999.999999"),
             VFechaExtendida("9999-12-31 23:59:59.9999000")},
        };
        // Row i of mas extends row i of the clients; both lists hold four rows.
        for (std::size_t i = 0; i < filasClientes.size(); ++i)
            filasClientes[i].insert(filasClientes[i].end(), mas[i].begin(), mas[i].end());

        // Etiquetas exists only in this variant. It has a multi-value text column and an
        // attachment column, keyed by a plain Long Id.
        TableDef etiquetas{"Etiquetas",
                           0,
                           {FCampo("Id", tipo::Long, 4), FCampo("Colores", tipo::ComplexText, 20),
                            FCampo("Adjuntos", tipo::Attachment)},
                           {{"PrimaryKey", true, true, "+Id"}}};
        b.Tablas.push_back(etiquetas);
        // The second row puts an empty list beside a NULL attachment.
        b.Filas["ETIQUETAS"] = {
            {VEntero(1), VLista({{VTexto("rojo")}, {VTexto("ñandú 😀")}}),
             VLista({{VTexto("a.txt"), VTexto("txt"), VBytes({0x68, 0x6F, 0x6C, 0x61}), VFecha(38051.5)}})},
            {VEntero(2), VLista({}), VNulo()},
        };
    }

    // Inserting at the front puts Pedidos, Clientes and Notas ahead of Etiquetas when Etiquetas is
    // present.
    b.Tablas.insert(b.Tablas.begin(), {pedidos, clientes, notas});
    // Joins Clientes.Id to Pedidos.Cliente, under the name of the index Pedidos has on Cliente.
    b.Relaciones = {{"ClientesPedidos", "Clientes", "Pedidos", 0, {{"Id", "Cliente"}}}};
    b.Filas["PEDIDOS"] = std::move(filasPedidos);
    b.Filas["CLIENTES"] = std::move(filasClientes);
    b.Filas["NOTAS"] = std::move(filasNotas);
    return b;
}

}  // namespace tarvilo::prueba
