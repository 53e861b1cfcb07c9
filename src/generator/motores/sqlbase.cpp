// CENTURA SQLBase 6.0 as the wizard names it, and SQLBase 12 today.
#include "generator/motores/estandar.h"
#include "generator/motores/registro.h"

#include <array>

namespace tarvilo {

namespace {

using F = FuncionAccess;

// ------------------------------------------------------------------ traits

// Statements without a terminator and comments in /* */, as its SQLTalk
// reads them; the key as a unique index after the table; no CHECK.
constexpr RasgosMotor Rasgos6 = Derivado(RasgosEstandar, [](RasgosMotor& r) {
    r.ComentarioAbre = "/* ";
    r.ComentarioCierra = " */";
    r.Terminador = "";
    r.AutoIncremento = " %t IDENTITY(1,1) NOT NULL";
    r.SufijoMemo = {Condicion::SalvoSi, "TEXT", "(255)"};
    r.NuloPermitido = " NULL";
    r.DefaultAntesQueNulo = false;
    r.ClaveEnLinea = false;
    r.ComaTrasUltimaColumna = false;
    r.CierreColumnas = ")";
    r.ClavePrimaria = "CREATE UNIQUE INDEX %N ON %T(%F)";
    r.AntesColumnasIndice = "";
    r.LineaTrasIndice = true;
    r.DescripcionTabla = ComentaTabla;
    r.DescripcionColumna = ComentaColumna;
    r.LargoDescripcionTabla = r.LargoDescripcionColumna = 254;
    r.AgregaRegla = "";
    r.ColumnaGenerada = "";
});

constexpr RasgosMotor Rasgos12 = Derivado(Actualizado(Rasgos6), [](RasgosMotor& r) {
    r.IndexaLargas = false;
});

// ------------------------------------------------------------ foreign keys

// The key always refers to the parent's declared primary key, and deletes
// may cascade or set null; updates of a parent key are restricted.
constexpr RasgosForanea ForaneasSqlBase = Derivado(ForaneaEstandar, [](RasgosForanea& f) {
    f.Sentencia = "ALTER TABLE %T FOREIGN KEY %N (%F) REFERENCES %P";
    f.DeclaraClave = "ALTER TABLE %T PRIMARY KEY (%F)";
    f.ActualizaEnCascada = false;
    f.Referida = ClaveReferida::Primaria;
    f.Tipos = TiposClave::Iguales;
});

// ------------------------------------------------------------- expressions

// Its own @ functions; @MID counts from 0, @YEARNO gives the whole year.
// @TRIM also folds the blanks inside, @INT cuts toward zero and @IF takes a
// number, not a condition: none of them is Access's.
constexpr SintaxisExpresion SintaxisSqlBase = ConFunciones(
    SintaxisEstandar,
    {{F::Len, "@LENGTH(%1)"}, {F::Left, "@LEFT(%1, %2)"}, {F::Right, "@RIGHT(%1, %2)"},
     {F::Mid2, "@MID(%1, #2 - 1, @LENGTH(%1))"}, {F::Mid3, "@MID(%1, #2 - 1, %3)"}, {F::UCase, "@UPPER(%1)"},
     {F::LCase, "@LOWER(%1)"}, {F::Trim, ""}, {F::LTrim, ""}, {F::RTrim, ""}, {F::InStr2, ""}, {F::Abs, "@ABS(%1)"},
     {F::Int, ""}, {F::Round1, "@ROUND(%1, 0)"}, {F::Round2, "@ROUND(%1, %2)"}, {F::Year, "@YEARNO(%1)"},
     {F::Month, "@MONTH(%1)"}, {F::Day, "@DAY(%1)"}, {F::Date, "SYSDATE"}, {F::Now, "SYSDATETIME"}, {F::Time, "SYSTIME"}, {F::IIf, ""},
     {F::Nz, "@NULLVALUE(%1, %2)"}, {F::FormatoAnio, ""}, {F::Trimestre, "@QUARTER(%1)"}, {F::StDev, "@SDV(%1)"},
     {F::Var, ""}},
    [](SintaxisExpresion& s) {
        s.TopFinal = "";
        s.ComoTexto = "";
        s.Fecha = "'%F'";
        s.FechaHora = "";
        s.EscapeEnLike = false;
        s.Division = "#1 / #2";
        s.Cociente = "@INT(%1 / %2)";
        s.Modulo = "@MOD(%1, %2)";
        s.Potencia = "";
        s.SumaDias = "#1 + #2";
        s.DiasEntre = "(#1 - #2)";
    });

// ---------------------------------------------------------------- literals

// DECIMAL is (5,0) unless given; NUMBER holds any decimal number; DATETIME
// keeps microseconds; texts count bytes.
constexpr std::array TiposLiteral{
    TipoExacto("DECIMAL", 5, 0),
    TipoExacto("DEC", 5, 0),
    TipoExacto("NUMBER", 0, 0),
    TipoReal("FLOAT", Familia::Real8, 21),
    TipoTexto("VARCHAR", 1, Unidad::Bytes),
    TipoTexto("CHAR", 1, Unidad::Bytes),
    TipoMomento("DATETIME", Familia::FechaHora, 6),
    TipoMomento("TIMESTAMP", Familia::FechaHora, 6),
};

// Its own timestamp form; no binary literal a script can hold; the empty
// text is NULL.
constexpr FormatosLiteral LiteralesSqlBase = Derivado(LiteralesEstandar, [](FormatosLiteral& f) {
    f.FechaHora = "'%Y-%m-%d-%H.%M.%S%f'";
    f.SinTextoVacio = true;
    f.Binario = "";
    f.Tipos = TiposLiteral;
});

// ------------------------------------------------------------------- types

constexpr TablaTipos Tipos12{
    .Boolean = "SMALLINT", .Byte = "SMALLINT", .Integer = "SMALLINT", .Long = "INTEGER", .Currency = "DECIMAL(15,4)",
    .Single = "FLOAT", .Double = "DOUBLE PRECISION", .Fecha = "DATETIME", .Binario = "LONG BINARY",
    .Texto = "VARCHAR(%n)", .Memo = "LONG VARCHAR", .Ole = "LONG BINARY", .Decimal = "DECIMAL(%p,%s)",
    .Guid = "CHAR(38)", .BigInt = "NUMBER", .FechaExtendida = "TIMESTAMP",
};

constexpr std::array<std::string_view, 23> TiposEditor{"BIT", "BINARY", "LONG BINARY", "IMAGE", "TINYINT",
    "SMALLINT", "INT", "BIGINT", "DECIMAL", "NUMERIC", "REAL", "FLOAT", "SMALLDATETIME", "DATE", "DATETIME", "TIME",
    "TIMESTAMP", "CHAR", "VARCHAR", "LONG VARCHAR", "TEXT", "SMALLMONEY", "MONEY"};

// SQLBase SQL Language Reference, "Reserved words".
constexpr std::string_view Reservadas[] = {
    "ADD", "ADJUSTING", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "AVG", "BETWEEN", "BY", "CHAR",
    "CHARACTER", "CHECK", "COLUMN", "COMMENT", "COMMIT", "CONNECT", "COUNT", "CREATE", "CURRENT", "CURSOR", "DATE",
    "DATETIME", "DBA", "DECIMAL", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DOUBLE", "DROP", "EXISTS", "FLOAT",
    "FOR", "FOREIGN", "FROM", "GRANT", "GROUP", "HAVING", "IN", "INDEX", "INSERT", "INTEGER", "INTO", "IS", "KEY",
    "LABEL", "LIKE", "LONG", "MAX", "MIN", "MODIFY", "NOT", "NULL", "NUMBER", "OF", "ON", "OR", "ORDER",
    "PRIMARY", "PRIVILEGES", "PUBLIC", "REAL", "REFERENCES", "RENAME", "RESOURCE", "REVOKE", "ROLLBACK", "ROWID",
    "SAVEPOINT", "SELECT", "SET", "SMALLINT", "SUM", "SYNONYM", "SYSDATE", "SYSDATETIME", "SYSTIME", "TABLE",
    "TIME", "TIMESTAMP", "TO", "UNION", "UNIQUE", "UPDATE", "USER", "VALUES", "VARCHAR", "VIEW", "WHERE", "WITH",
    "WORK",
};

using A = Ambito;

}  // namespace

// 18-character names; index names are unique for their creator, and the
// key is a unique index.
constexpr Motor motor::SqlBase{
    .Caption = "CENTURA SQLBase 6.0",
    .Archivo = "SQLBase60.sql",
    .NombreCorto = "sqlbase",
    .Tecla = 'E',
    .Nombres = ReglasNombres{true, false, {18, 18, 18, 18, 18, 18},
                             {A::Tabla, A::Tabla, A::Esquema, A::Esquema, A::Tabla, A::Esquema}, {0, 0, 1, 1, 0, 1},
                             ClaseNombre::Indice},
    .Reservadas = Reservadas,
    .Equivalencias = NombresEquivalencia{
        .Boolean = "BIT", .Byte = "SMALLINT", .Integer = "INT", .Long = "INT", .Currency = "MONEY", .Single = "REAL",
        .Double = "FLOAT", .Fecha = "DATETIME", .Binario = "BINARY", .Texto = "VARCHAR", .Memo = "VARCHAR",
        .Ole = "IMAGE"},
    .TiposEditor = TiposEditor,
    .PrecisionMaxima = 15,
    .Original = Lanzamiento{.Titulo = "CENTURA SQLBase 6.0",
                            .Rasgos = Rasgos6,
                            .Foraneas = ForaneasSqlBase,
                            .Sintaxis = SintaxisSqlBase,
                            .Literales = LiteralesSqlBase,
                            .Tipos = ConEquivalencias({.Decimal = SinTipo, .Guid = SinTipo, .BigInt = "NUMBER",
                                                       .FechaExtendida = "TIMESTAMP"})},
    .Actual = Lanzamiento{.Titulo = "SQLBase 12",
                          .Rasgos = Rasgos12,
                          .Foraneas = ForaneasSqlBase,
                          .Sintaxis = SintaxisSqlBase,
                          .Literales = LiteralesSqlBase,
                          .Tipos = Tipos12},
};

}  // namespace tarvilo
