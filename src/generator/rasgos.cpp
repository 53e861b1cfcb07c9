#include "generator/rasgos.h"

namespace tarvilo {

namespace {

constexpr RasgosMotor SqlServer65{
    .Comentarios = true, .ComentarioAbre = "/* ", .ComentarioCierra = " */",
    .ComillaAbre = '[', .ComillaCierra = ']', .CitaEnClaves = false, .AdmiteEsquema = false,
    .Terminador = "", .BorraTabla = "IF OBJECT_ID('%L') IS NOT NULL\n    DROP TABLE %T\nGO\n", .Recrea = false,
    .SecuenciaBorra = "", .SecuenciaCrea = "", .SecuenciaSufijo = "",
    .BorraTablaEnSecuencia = false,
    .AutoIncremento = " %t IDENTITY(1,1) NOT NULL",
    .SufijoMemo = {Condicion::SalvoSi, "TEXT", "(255)"}, .SufijoBooleano = {}, .DefectoMemo = {},
    .Ahora = "GETDATE()", .NuloPermitido = " NULL", .PalabraDefault = " DEFAULT ", .BarraInvertida = "\\",
    .DefaultAntesQueNulo = false, .SufijoCase = "", .TimestampAuditoria = false,
    .ClaveEnLinea = false, .ComaTrasUltimaColumna = false, .CierreColumnas = ")", .Almacenamiento = "",
    .ClavePrimaria = "ALTER TABLE %T WITH NOCHECK ADD\nCONSTRAINT %N PRIMARY KEY CLUSTERED\n(%F)",
    .AntesColumnasIndice = "", .LineaTrasIndice = true, .IndicesEnLinea = false, .IndiceDescendente = false,
    .FinTablaEnLinea = ") ENGINE=InnoDB",
    .TiposActuales = false, .TraduceDefectos = false, .Hoy = "", .HoraActual = "",
    .DefectoTextoLargoEntreParentesis = false, .IndexaLargas = true, .PrefijoLarga = "",
    .AutonumericoEnIndice = false, .TextoFueraDeFila = false, .ComplejasEnTablas = false,
    .DescripcionTabla = "", .DescripcionColumna = "", .DescripcionEnTabla = "", .DescripcionEnColumna = "",
    .LargoDescripcionTabla = 0, .LargoDescripcionColumna = 0, .DescripcionEnBytes = false, .PrefijoTexto = "",
    .AgregaRegla = "ALTER TABLE %T ADD CONSTRAINT %N CHECK (%X)", .ColumnaGenerada = "",
    .LargoClave = 0, .BytesPorLetra = 1, .GrupoClaveCompuesta = 0,
};

constexpr std::string_view ComentaTabla = "COMMENT ON TABLE %T IS %V";
constexpr std::string_view ComentaColumna = "COMMENT ON COLUMN %T.%C IS %V";

constexpr RasgosMotor Derivado(RasgosMotor base, auto&&... cambios)
{
    (cambios(base), ...);
    return base;
}

constexpr RasgosMotor SqlServer70 = Derivado(SqlServer65, [](RasgosMotor& r) {
    r.ClaveEnLinea = true;
    r.ComaTrasUltimaColumna = true;
    r.CierreColumnas = "";
    r.ClavePrimaria = "             CONSTRAINT %N PRIMARY KEY CLUSTERED (%F)";
});

constexpr RasgosMotor Oracle8 = Derivado(SqlServer65, [](RasgosMotor& r) {
    r.ComillaAbre = r.ComillaCierra = '"';
    r.CitaEnClaves = true;
    r.AdmiteEsquema = true;
    r.Terminador = ";";
    r.BorraTabla = "DROP TABLE %T%E";
    r.SecuenciaBorra = "DROP SEQUENCE ";
    r.SecuenciaCrea = "CREATE SEQUENCE ";
    r.SecuenciaSufijo = " INCREMENT BY 1";
    r.AutoIncremento = " %t NOT NULL";
    r.SufijoMemo = {Condicion::SoloSi, "VARCHAR2", "(4000)"};
    r.SufijoBooleano = {Condicion::SoloSi, "NUMBER", "(1)"};
    r.DefectoMemo = {Condicion::SoloSi, "CLOB", " DEFAULT EMPTY_CLOB()"};
    r.Ahora = "SYSDATE";
    r.DefaultAntesQueNulo = true;
    r.Almacenamiento = "STORAGE (MAXEXTENTS UNLIMITED);";
    r.ClavePrimaria = "CREATE UNIQUE INDEX %N ON %T(%F)\n%S\nALTER TABLE %T ADD( CONSTRAINT %C PRIMARY KEY (%F));";
    r.DescripcionTabla = ComentaTabla;
    r.DescripcionColumna = ComentaColumna;
    r.LargoDescripcionTabla = r.LargoDescripcionColumna = 4000;
    r.DescripcionEnBytes = true;
});

constexpr RasgosMotor SqlBase60 = Derivado(SqlServer65, [](RasgosMotor& r) {
    r.AgregaRegla = "";
    r.ComillaAbre = r.ComillaCierra = '"';
    r.BorraTabla = "DROP TABLE %T%E";
    r.Ahora = "Now()";
    r.ClavePrimaria = "CREATE UNIQUE INDEX %N ON %T(%F)";
    r.DescripcionTabla = ComentaTabla;
    r.DescripcionColumna = ComentaColumna;
    r.LargoDescripcionTabla = r.LargoDescripcionColumna = 254;
});

constexpr RasgosMotor Sybase = Derivado(SqlBase60, [](RasgosMotor& r) {
    r.AgregaRegla = "ALTER TABLE %T ADD CONSTRAINT %N CHECK (%X)";
    r.DescripcionTabla = r.DescripcionColumna = "";
    r.LargoDescripcionTabla = r.LargoDescripcionColumna = 0;
    r.AutoIncremento = " INTEGER IDENTITY NOT NULL";
    r.ComaTrasUltimaColumna = true;
    r.CierreColumnas = "";
    r.ClavePrimaria = "PRIMARY KEY (%F))";
});

// The engines whose CREATE TABLE stays open for an inline key clause.
constexpr RasgosMotor EnLinea = Derivado(SqlBase60, [](RasgosMotor& r) {
    r.AgregaRegla = "ALTER TABLE %T ADD CONSTRAINT %N CHECK (%X)";
    r.DescripcionTabla = r.DescripcionColumna = "";
    r.LargoDescripcionTabla = r.LargoDescripcionColumna = 0;
    r.Terminador = ";";
    r.ClaveEnLinea = true;
    r.ComaTrasUltimaColumna = true;
    r.CierreColumnas = "";
    r.ClavePrimaria = "             PRIMARY KEY (%F)";
    r.AntesColumnasIndice = " ";
    r.LineaTrasIndice = false;
});

constexpr RasgosMotor MySql = Derivado(EnLinea, [](RasgosMotor& r) {
    r.ComillaAbre = r.ComillaCierra = '`';
    r.BorraTabla = "DROP TABLE IF EXISTS %T%E";
    r.AutoIncremento = " INT UNSIGNED AUTO_INCREMENT NOT NULL";
    r.Ahora = "CURRENT_TIMESTAMP";
    r.BarraInvertida = "\\\\";
    r.IndicesEnLinea = true;
    r.DescripcionEnTabla = " COMMENT=%V";
    r.DescripcionEnColumna = " COMMENT %V";
    r.LargoDescripcionTabla = 60;  // 4.1 and 5.0; 2048 from 5.5
    r.LargoDescripcionColumna = 255;
});

constexpr RasgosMotor InterBase6 = Derivado(EnLinea, [](RasgosMotor& r) {
    r.SecuenciaBorra = "DROP GENERATOR ";
    r.SecuenciaCrea = "CREATE GENERATOR ";
    r.AutoIncremento = " %t NOT NULL";
    r.NuloPermitido = "";
    r.DefaultAntesQueNulo = true;
    r.IndiceDescendente = true;
});

constexpr RasgosMotor Pervasive = Derivado(EnLinea, [](RasgosMotor& r) {
    r.AgregaRegla = "";
    r.Comentarios = false;
    r.ComentarioAbre = r.ComentarioCierra = "";
    r.AutoIncremento = " IDENTITY NOT NULL";
    r.SufijoMemo = {Condicion::Siempre, "", "(253)"};
    r.NuloPermitido = "";
    r.DefaultAntesQueNulo = true;
    r.SufijoCase = " CASE";
});

constexpr RasgosMotor PostgreSql = Derivado(EnLinea, [](RasgosMotor& r) {
    r.ComentarioAbre = "-- ";
    r.ComentarioCierra = "";
    r.BorraTabla = "DROP TABLE IF EXISTS %T%E";
    r.SecuenciaBorra = "DROP SEQUENCE IF EXISTS ";
    r.SecuenciaCrea = "CREATE SEQUENCE ";
    r.BorraTablaEnSecuencia = true;
    r.AutoIncremento = " %t DEFAULT NEXTVAL('%s')";
    r.SufijoMemo = {};
    r.Ahora = "CURRENT_TIMESTAMP";
    // 7.1 reads "\\" as an escape, later releases as itself: a character
    // code means the same to both.
    r.BarraInvertida = "' || CHR(92) || '";
    r.ClavePrimaria = "             CONSTRAINT %N PRIMARY KEY (%F)";
    r.DescripcionTabla = ComentaTabla;
    r.DescripcionColumna = ComentaColumna;
});

constexpr RasgosMotor Progress = Derivado(EnLinea, [](RasgosMotor& r) {
    r.Terminador = ".";
    r.BorraTabla = "DROP TABLE IF EXISTS %T%E";
    r.SecuenciaBorra = "DROP SEQUENCE IF EXISTS ";
    r.SecuenciaCrea = "CREATE SEQUENCE ";
    r.AutoIncremento = " %t DEFAULT 'NEXT-VALUE(%s)'";
    r.NuloPermitido = "";
    r.ClavePrimaria = "             UNIQUE (%F)";
});

constexpr RasgosMotor Db2 = Derivado(EnLinea, [](RasgosMotor& r) {
    r.ComentarioAbre = "-- ";
    r.ComentarioCierra = "";
    r.AutoIncremento = " %t NOT NULL GENERATED BY DEFAULT AS IDENTITY(START WITH +1, INCREMENT BY 1, NO CACHE)";
    r.SufijoMemo = {Condicion::Siempre, "", "(1200)"};
    r.Ahora = "CURRENT_TIMESTAMP";
    r.NuloPermitido = "";
    r.PalabraDefault = " WITH DEFAULT ";
    r.TimestampAuditoria = true;
    r.ClavePrimaria = "             CONSTRAINT %N PRIMARY KEY (%F)";
    r.DescripcionTabla = ComentaTabla;
    r.DescripcionColumna = ComentaColumna;
    r.LargoDescripcionTabla = r.LargoDescripcionColumna = 254;
    r.DescripcionEnBytes = true;
});

constexpr std::array<RasgosMotor, CantidadMotores> Tabla{
    SqlServer65, SqlServer70, Oracle8, SqlBase60, Sybase, MySql, InterBase6, Pervasive, PostgreSql, Progress, Db2,
};

// The current releases. Autonumbers take the Long type (%t) everywhere, and
// identity columns replace sequences and generators where the release has
// them, so the column takes its values with no trigger or default to write.
constexpr RasgosMotor Moderno(RasgosMotor r, std::string_view hoy, std::string_view hora)
{
    r.TiposActuales = true;
    r.TraduceDefectos = true;
    r.ComplejasEnTablas = true;
    r.IndexaLargas = false;
    r.Hoy = hoy;
    r.HoraActual = hora;
    return r;
}

constexpr RasgosMotor SinSecuencia(RasgosMotor r, std::string_view autoIncremento)
{
    r.SecuenciaBorra = r.SecuenciaCrea = r.SecuenciaSufijo = "";
    r.BorraTablaEnSecuencia = false;
    r.AutoIncremento = autoIncremento;
    return r;
}

// SQL Server keeps descriptions as extended properties, in nvarchar within
// a sql_variant of 8,000 bytes.
constexpr RasgosMotor ConPropiedades(RasgosMotor r)
{
    r.DescripcionTabla = "EXEC sp_addextendedproperty 'MS_Description', %V, 'SCHEMA', 'dbo', 'TABLE', %t";
    r.DescripcionColumna =
        "EXEC sp_addextendedproperty 'MS_Description', %V, 'SCHEMA', 'dbo', 'TABLE', %t, 'COLUMN', %c";
    r.LargoDescripcionTabla = r.LargoDescripcionColumna = 3750;
    r.PrefijoTexto = "N";
    r.ColumnaGenerada = " AS (%X) PERSISTED";
    return r;
}

constexpr RasgosMotor ConGeneradas(RasgosMotor r, std::string_view generada)
{
    r.ColumnaGenerada = generada;
    return r;
}

constexpr std::string_view GeneradaGuardada = " %t GENERATED ALWAYS AS (%X) STORED";

constexpr std::array<RasgosMotor, CantidadMotores> TablaModerna{
    ConPropiedades(Moderno(SqlServer65, "CAST(GETDATE() AS DATE)", "CAST(GETDATE() AS TIME)")),
    ConPropiedades(Moderno(SqlServer70, "CAST(GETDATE() AS DATE)", "CAST(GETDATE() AS TIME)")),
    ConGeneradas(Moderno(SinSecuencia(Oracle8, " %t GENERATED BY DEFAULT AS IDENTITY NOT NULL"), "TRUNC(SYSDATE)", ""),
                 " %t GENERATED ALWAYS AS (%X) VIRTUAL"),
    Moderno(Derivado(SqlBase60, [](RasgosMotor& r) { r.Ahora = "SYSDATETIME"; }), "SYSDATE", "SYSTIME"),
    Moderno(Derivado(Sybase, [](RasgosMotor& r) {
                r.AutoIncremento = " %t IDENTITY NOT NULL";
                r.Ahora = "GETDATE()";
            }),
            "", ""),
    ConGeneradas(Moderno(Derivado(MySql, [](RasgosMotor& r) {
                r.AutoIncremento = " %t AUTO_INCREMENT NOT NULL";
                r.FinTablaEnLinea = ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4";
                r.LargoDescripcionTabla = 2048;
                r.LargoDescripcionColumna = 1024;
                r.DefectoTextoLargoEntreParentesis = true;
                r.PrefijoLarga = "(255)";  // what Access itself indexes of a memo
                r.AutonumericoEnIndice = true;
                r.TextoFueraDeFila = true;
                // InnoDB with its DYNAMIC rows: 3072 bytes, utf8mb4 4 a character.
                r.LargoClave = 3072;
                r.BytesPorLetra = 4;
            }),
            "(CURRENT_DATE)", "(CURRENT_TIME)"), GeneradaGuardada),
    Moderno(Derivado(SinSecuencia(InterBase6, " %t GENERATED BY DEFAULT AS IDENTITY NOT NULL"),
                     [](RasgosMotor& r) {
                         r.Ahora = "CURRENT_TIMESTAMP";
                         r.Recrea = true;
                         r.DescripcionTabla = ComentaTabla;
                         r.DescripcionColumna = ComentaColumna;
                         r.ColumnaGenerada = " %t COMPUTED BY (%X)";
                         // A key takes a quarter of the page, 2048 bytes
                         // of the default 8192, and a string 9 bytes less;
                         // UTF8 reserves 4 bytes a character. A compound
                         // key pads each column to whole groups of 4 bytes
                         // and marks every group with a byte more.
                         r.LargoClave = 2039;
                         r.BytesPorLetra = 4;
                         r.GrupoClaveCompuesta = 4;
                     }),
            "CURRENT_DATE", "CURRENT_TIME"),
    Moderno(Derivado(Pervasive, [](RasgosMotor& r) { r.Ahora = "CURRENT_TIMESTAMP"; }), "CURRENT_DATE",
            "CURRENT_TIME"),
    Derivado(Moderno(SinSecuencia(PostgreSql, " %t GENERATED BY DEFAULT AS IDENTITY NOT NULL"), "CURRENT_DATE", ""),
             [](RasgosMotor& r) {
                 r.IndexaLargas = true;
                 r.ColumnaGenerada = GeneradaGuardada;
             }),
    Moderno(Derivado(Progress, [](RasgosMotor& r) { r.Ahora = "SYSTIMESTAMP"; }), "SYSDATE", "SYSTIME"),
    ConGeneradas(Moderno(Db2, "", ""), " %t GENERATED ALWAYS AS (%X)"),
};

// A clause that names the sequence needs the sequence to be written.
constexpr bool SecuenciasCoherentes(const std::array<RasgosMotor, CantidadMotores>& tabla)
{
    for (const RasgosMotor& r : tabla)
        if (r.AutoIncremento.find("%s") != std::string_view::npos && r.SecuenciaCrea.empty()) return false;
    return true;
}
static_assert(SecuenciasCoherentes(Tabla) && SecuenciasCoherentes(TablaModerna));

// The releases the current tables are written for.
constexpr std::array<std::string_view, CantidadMotores> TitulosActuales{
    "SQL Server 2019", "SQL Server 2019", "Oracle 19c", "SQLBase 12", "SAP ASE 16", "MySQL 8.0 y MariaDB 10.11",
    "Firebird 3-5", "Actian Zen 15", "PostgreSQL 13-17", "OpenEdge 12", "Db2 11.5",
};

using C = ClaseNombre;
using A = Ambito;

// Index: Tabla, Columna, Indice, Restriccion, Secuencia, Foranea. Where a
// limit or a namespace changed between the engine's old release and its
// current one, the stricter holds, so that the script loads on both.
constexpr std::array<ReglasNombres, CantidadMotores> Nombres{{
    // SQL Server 6.5: 30-character names; tables and constraints are rows of
    // sysobjects, indexes belong to their table.
    {false, false, {30, 30, 30, 30, 30, 30}, {A::Anota, A::Tabla, A::Tabla, A::Esquema, A::Esquema, A::Esquema},
     {1, 0, 0, 1, 1, 1}, C::Restriccion},
    // SQL Server 7.0 onwards: sysname, 128 characters.
    {false, false, {128, 128, 128, 128, 128, 128}, {A::Anota, A::Tabla, A::Tabla, A::Esquema, A::Esquema, A::Esquema},
     {1, 0, 0, 1, 1, 1}, C::Restriccion},
    // Oracle: 30 bytes (128 only from 12.2 on); tables and sequences share a
    // namespace, indexes have one, constraints another. The key is an index
    // and a constraint of the same name, kept with the indexes, and so are
    // the foreign keys.
    {false, true, {30, 30, 30, 30, 30, 30}, {A::Anota, A::Tabla, A::Esquema, A::Esquema, A::Esquema, A::Esquema},
     {1, 0, 2, 2, 1, 2}, C::Restriccion},
    // SQLBase: 18 characters; index names are unique for their creator, and
    // the key is a unique index.
    {true, false, {18, 18, 18, 18, 18, 18}, {A::Tabla, A::Tabla, A::Esquema, A::Esquema, A::Tabla, A::Esquema},
     {0, 0, 1, 1, 0, 1}, C::Indice},
    // Sybase: 30 bytes before ASE 12.5; indexes belong to their table and the
    // key has no name. A foreign key is a row of sysobjects, as tables are.
    {true, true, {30, 30, 30, 30, 30, 30}, {A::Anota, A::Tabla, A::Tabla, A::Tabla, A::Tabla, A::Esquema},
     {1, 0, 0, 0, 0, 1}, std::nullopt},
    // MySQL: 64 characters; indexes belong to their table, the key is
    // PRIMARY; foreign key names are unique in the database.
    {false, false, {64, 64, 64, 64, 64, 64}, {A::Tabla, A::Tabla, A::Tabla, A::Tabla, A::Tabla, A::Esquema},
     {0, 0, 0, 0, 0, 1}, std::nullopt},
    // InterBase and Firebird up to 3: 31 bytes; index names are unique in the
    // database (RDB$INDICES), generators have their own namespace. A foreign
    // key's index takes the key's name.
    {true, true, {31, 31, 31, 31, 31, 31}, {A::Tabla, A::Tabla, A::Esquema, A::Esquema, A::Esquema, A::Esquema},
     {0, 0, 1, 1, 2, 1}, std::nullopt},
    // Pervasive.SQL 2000i: 20-character names; index names are unique in the
    // database's dictionary, and a foreign key brings an index of its own.
    {true, false, {20, 20, 20, 20, 20, 20}, {A::Tabla, A::Tabla, A::Esquema, A::Esquema, A::Tabla, A::Esquema},
     {0, 0, 1, 1, 0, 1}, std::nullopt},
    // PostgreSQL: 63 bytes; tables, indexes, sequences and the index behind
    // a key constraint share the schema's namespace. A foreign key has no
    // index: its name belongs to its table.
    {false, true, {63, 63, 63, 63, 63, 63}, {A::Anota, A::Tabla, A::Esquema, A::Esquema, A::Esquema, A::Tabla},
     {1, 0, 1, 1, 1, 0}, C::Restriccion},
    // Progress (OpenEdge SQL): 32 characters; indexes belong to their table,
    // sequences and foreign keys to the schema.
    {true, false, {32, 32, 32, 32, 32, 32}, {A::Tabla, A::Tabla, A::Tabla, A::Tabla, A::Esquema, A::Esquema},
     {0, 0, 0, 0, 1, 2}, std::nullopt},
    // DB2 8.2: 128-byte tables, 30-byte columns, 18-byte indexes and
    // constraints; index names are unique in the schema, constraint names in
    // their table, and the key's index takes the constraint's name when free.
    {false, true, {128, 30, 18, 18, 128, 18}, {A::Tabla, A::Tabla, A::Esquema, A::Anota, A::Esquema, A::Tabla},
     {0, 0, 1, 1, 2, 0}, C::Restriccion},
}};

// Foreign keys. The old releases as the captions name them, then the
// current ones; the sources are in the notes of each engine's row.
constexpr std::string_view AgregoForanea = "ALTER TABLE %T ADD CONSTRAINT %N FOREIGN KEY (%F) REFERENCES %P (%R)";

using K = ClaveReferida;
using T = TiposClave;

constexpr std::array<RasgosForanea, CantidadMotores> ForaneasViejas{{
    // SQL Server 6.5 and 7.0: declarative keys without actions (cascades
    // came with SQL Server 2000); the referenced columns a key or UNIQUE
    // constraint; the two columns of the same type and length.
    {AgregoForanea, "", false, false, false, false, K::Restriccion, T::Iguales, "%t", false},
    {AgregoForanea, "", false, false, false, false, K::Restriccion, T::Iguales, "%t", false},
    // Oracle 8: ON DELETE CASCADE only; no ON UPDATE in any release.
    {AgregoForanea, "", true, true, false, false, K::Restriccion, T::Libres, "%t", false},
    // SQLBase: the key always refers to the parent's declared primary key,
    // and deletes may cascade or set null; updates of a parent key are restricted.
    {"ALTER TABLE %T FOREIGN KEY %N (%F) REFERENCES %P", "ALTER TABLE %T PRIMARY KEY (%F)", false, true, true,
     false, K::Primaria, T::Iguales, "%t", false},
    // Sybase (ASE): declarative keys without actions, in every release; the
    // referenced columns under any unique index; matching datatypes.
    {AgregoForanea, "", false, false, false, false, K::IndiceUnico, T::Iguales, "INT", false},
    // MySQL (InnoDB): every action; integers of the same size and sign.
    {AgregoForanea, "", false, true, true, true, K::IndiceUnico, T::SinLargo, "INT UNSIGNED", false},
    // InterBase 6: every action; the parent's key or UNIQUE constraint.
    {AgregoForanea, "", false, true, true, true, K::Restriccion, T::Libres, "%t", false},
    // Pervasive.SQL 2000i: the parent's primary key; ON DELETE CASCADE, and
    // updates restricted; the same types.
    {AgregoForanea, "", false, true, false, false, K::Primaria, T::Iguales, "INTEGER", false},
    // PostgreSQL 7.1: every action; any unique index of the parent.
    {AgregoForanea, "", false, true, true, true, K::IndiceUnico, T::Libres, "%t", false},
    // OpenEdge SQL: a parent key in use cannot be deleted or updated: no actions.
    {AgregoForanea, "", false, false, false, false, K::Restriccion, T::Iguales, "%t", false},
    // DB2: ON DELETE CASCADE or SET NULL; ON UPDATE only restricts.
    {AgregoForanea, "", false, true, true, false, K::Restriccion, T::Iguales, "%t", false},
}};

constexpr RasgosForanea ConAutonumerico(RasgosForanea r, std::string_view tipo)
{
    r.TipoAutonumerico = tipo;
    return r;
}

constexpr RasgosForanea SinAccionesSobreLeidas(RasgosForanea r)
{
    r.AccionesSobreLeidas = false;
    return r;
}

// SQL Server 2019: every action, a unique index as parent, one path of cascades.
constexpr RasgosForanea SqlServerActual{AgregoForanea, "", false, true, true, true, K::IndiceUnico, T::Iguales, "%t",
                                        true};

constexpr std::array<RasgosForanea, CantidadMotores> ForaneasActuales{{
    SqlServerActual,
    SqlServerActual,
    // Oracle 19c: ON DELETE CASCADE or SET NULL.
    {AgregoForanea, "", true, true, true, false, K::Restriccion, T::Libres, "%t", false},
    ForaneasViejas[3],
    ConAutonumerico(ForaneasViejas[4], "%t"),
    // MySQL 8.0 and MariaDB: no action on a column that a CHECK or a generated column reads.
    SinAccionesSobreLeidas(ConAutonumerico(ForaneasViejas[5], "%t")),
    ForaneasViejas[6],
    ForaneasViejas[7],
    ForaneasViejas[8],
    ForaneasViejas[9],
    ForaneasViejas[10],
}};

}  // namespace

const RasgosMotor& Rasgos(int cual, Version version)
{
    return version == Version::Actual ? TablaModerna.at(cual) : Tabla.at(cual);
}

std::string_view Titulo(int cual, Version version)
{
    return version == Version::Actual ? TitulosActuales.at(cual) : Motores.at(cual).Caption;
}

const ReglasNombres& Reglas(int cual) { return Nombres.at(cual); }

const RasgosForanea& Foraneas(int cual, Version version)
{
    return version == Version::Actual ? ForaneasActuales.at(cual) : ForaneasViejas.at(cual);
}

}  // namespace tarvilo
