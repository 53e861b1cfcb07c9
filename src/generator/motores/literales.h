// How each engine reads the rows of a table back: the statements that load
// them, the literal of every kind of value, and what each type name it
// knows can hold. The writers of rows read this table instead of branching
// on the engine.
//
// Templates: %T the table, %L the same inside a '...' literal, %C the
// column (or the column list), %S a sequence or generator, %Q the same
// inside a literal, %V the largest value loaded and %W the one after it,
// %E the statement terminator; "\n" ends a line. Value templates: %Y %m %d
// %H %M %S the parts of a date and %f its fraction ("." and digits, or
// nothing), %X hex digits, %G a Replication ID as 8-4-4-4-12 hex digits, %R
// a number, %V a literal.
#pragma once

#include "generator/motores/rasgos.h"

#include <cstdint>
#include <span>
#include <utility>
#include <string_view>

namespace tarvilo {

// What a column's written type holds, as the literal of a value needs it.
enum class Familia : std::uint8_t {
    Libre,      // a name the table does not know: the value's own literal, unchecked
    Booleano,   // the engine's TRUE and FALSE
    Bit,        // 1 and 0 and nothing else
    Entero,     // whole numbers from Minimo to Maximo
    Exacto,     // decimal numbers: precision and scale (precision 0: any)
    Real4,      // IEEE single precision
    Real8,      // IEEE double precision
    Texto,      // characters, up to a length (0: any)
    Binario,    // bytes, up to a length (0: any)
    Fecha,      // a day without its time
    FechaHora,  // a day and its time, to some digits of a second
    Guid,       // the engine's own identifier type
};

// What a length in a text type counts.
enum class Unidad : std::uint8_t {
    Caracteres,  // code points
    Utf16,       // UTF-16 code units, as Access and the national types of Oracle and Sybase count
    Bytes,       // bytes of UTF-8
};

// One type name as an engine reads it. Nombre: its words, upper-cased and
// single-spaced, without what stands between parentheses.
struct TipoLiteral {
    std::string_view Nombre;
    Familia Clase = Familia::Libre;
    // Entero: the bounds. Exacto without figures of its own: the smallest
    // and largest power of ten it holds (Oracle's NUMBER), 0 for none.
    std::int64_t Minimo = 0, Maximo = 0;
    // The figures the name takes when it is written without them:
    // precision and scale; a length; digits of a second.
    std::uint32_t Primera = 0, Segunda = 0;
    Unidad Cuenta = Unidad::Caracteres;
    // Fecha and FechaHora: the years it holds.
    std::int32_t AnioMinimo = 1, AnioMaximo = 9999;
    // Real4 and Real8 with a figure up to this are single precision (FLOAT(24)).
    std::uint8_t SimpleHasta = 0;
    // Exacto: the precision is a least, and the column holds what the
    // integer that stores it holds (InterBase's NUMERIC(18) keeps 19 digits).
    bool PrecisionMinima = false;
    // The literal of its values, where the engine's for the family does not
    // fit it ("TIMESTAMP '%Y-%m-%d %H:%M:%S%f'", "%Rd"); empty: the engine's.
    std::string_view Plantilla = {};
    // Each piece of a long value of it (TO_NCLOB(%V)); empty: the engine's.
    std::string_view Largo = {};
};

struct FormatosLiteral {
    // The rows: "INSERT INTO %T (%C) VALUES"; how many rows one statement
    // takes and how long it may grow; how many rows go between the
    // statements that start and end a transaction (without terminator;
    // empty: none), with the line that ends a batch after each end ("GO").
    std::string_view Inserta;
    std::uint16_t FilasPorSentencia;
    std::uint32_t BytesPorSentencia;
    std::uint32_t FilasPorTransaccion;
    std::string_view Empieza, Confirma, Lote;
    // Once before the first table's rows, and once after the last's.
    std::string_view Preambulo, Epilogo;
    // Around the rows of a table with an autonumber (%T); empty: none.
    std::string_view IdentidadAbre, IdentidadCierra;
    // After a table's rows: its autonumber continues after the largest value.
    std::string_view Continua;
    // The bulk form the engine's client reads from the script itself, where
    // it is the fast path: the statement that opens it (%T, %C) and the
    // line that ends its rows. Empty: INSERT statements.
    std::string_view Volcado, FinVolcado;
    // The longest line the engine's client reads; values and pieces of a
    // literal go on lines of their own beyond it. 0: any.
    std::uint32_t LineaMaxima;
    // Where the engine limits a whole statement (Firebird 3's 64 KB): a
    // text or binary value longer than LargoAnexo bytes goes into its row's
    // INSERT as its first piece, and each further piece through Anexa after
    // it (%T, %C, %V the piece's literal, %K the row's key as a condition,
    // %E); 0: values of any length in one statement.
    std::uint32_t LargoAnexo;
    std::string_view Anexa;

    // Values.
    std::string_view Verdadero, Falso;
    std::string_view Fecha, FechaHora;
    // Doubles always with an exponent, so that the engine reads them as
    // approximate numbers and not as exact ones it converts.
    bool RealCientifico;
    // Where the engine reads a decimal into a double only to within a unit
    // of the last place: a Single or Double whose shortest digits a double
    // does not hold as an integer, or whose power of ten passes 10^22, is
    // written as its integer significand %M times two to the %P, each
    // exact. Empty: always the digits.
    std::string_view RealExacto;
    // The engine reads a float column's literal as a double and refuses it
    // past the largest float (MariaDB in strict mode): a Single whose own
    // shortest digits pass it, as the largest Single's do, goes as the
    // digits of the double that holds it exactly.
    bool SimpleComoDoble;
    // What infinities and not-a-number become; empty: no literal.
    std::string_view Infinito, MenosInfinito, NoNumero;
    // The smallest magnitude but zero that the engine's doubles and floats
    // keep; 0: down to IEEE's subnormal numbers.
    double MenorDoble, MenorSimple;
    std::string_view Guid;

    // Texts: '...' through Dialecto::AgregoLiteral. Where the engine reads
    // backslash escapes, each character of Escapes becomes its escape
    // within the literal; else, where Control is given, a function of the character's
    // code joined to the rest by Une, so that no line break of the value
    // stands in the script. Trozo: the longest piece of one literal in
    // bytes (0: any). A value longer than LargoCorto bytes takes Largo
    // around each piece (empty: pieces as they are). Where LineaMaxima asks,
    // a line ends after Une's operator.
    std::span<const std::pair<char, std::string_view>> Escapes;
    std::string_view Control;
    std::string_view Une;
    std::uint32_t Trozo;
    std::uint32_t LargoCorto;
    std::string_view Largo;
    // The empty text reads back as NULL or as a blank.
    bool SinTextoVacio;
    // A text with a line break whole as its UTF-8 bytes (%X the hex digits),
    // where pieces joined around Control would nest deeper than the engine
    // reads; empty: pieces.
    std::string_view TextoHexadecimal;

    // Binary data: %X the hex digits in one literal, or %V the hex digits as
    // text literals of TrozoBinario bytes each joined by Une; empty: the
    // engine takes no binary data in a script. A value longer than
    // LargoBinarioCorto is written in pieces of TrozoBinario bytes, each in
    // Binario with BinarioLargo around it, joined by UneBinario. The
    // longest value a literal takes, in bytes (0: any).
    std::string_view Binario;
    std::uint32_t TrozoBinario;
    std::uint32_t LargoBinarioCorto;
    std::string_view BinarioLargo, UneBinario;
    std::uint32_t MaximoBinario;

    // The type names the engine knows beyond the common ones (Comunes),
    // which they override.
    std::span<const TipoLiteral> Tipos;
};

}  // namespace tarvilo
