// Validation rules as CHECK constraints and calculated columns as columns
// the engine computes: how the translated expressions reach the script.
#include "generator/escritores/escritores.h"
#include "texto_prueba.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

// True when texto occurs anywhere in s; an empty texto matches any string, since find returns 0
// for it.
bool Tiene(const std::string& s, std::string_view texto) { return s.find(texto) != std::string::npos; }

// Precio and Costo with rules, a Text that refuses '', a Memo that does too,
// and a table rule.
TableDef Articulos()
{
    // The fields get their rules below by position, so this order matters: 1 is Nombre, 2 Notas, 3
    // Costo, 4 Precio. Inserting a field ahead of them would move every rule onto another column.
    TableDef t{"Articulos",
               0,
               {{"Id", tipo::Long, 4, 0, false, ""},
                {"Nombre", tipo::Text, 60, 0, false, ""},
                {"Notas", tipo::Memo, 0, 0, false, ""},
                {"Costo", tipo::Currency, 8, 0, false, ""},
                {"Precio", tipo::Currency, 8, 0, false, ""}},
               {{"PrimaryKey", true, true, "+Id"}}};
    // Refusing '' is translated per type, as the first test expects: this Text field gets CHECK
    // (UPPER(NOMBRE) <> ''), while the Memo below gets CHECK (CHAR_LENGTH(NOTAS) > 0).
    t.Fields[1].AllowZeroLength = false;
    t.Fields[2].AllowZeroLength = false;
    // A rule with no field in it applies to the column itself: ">=0" comes out as COSTO >= 0. The
    // validation text below appears only in the comment line ahead of the constraint.
    t.Fields[3].ValidationRule = ">=0";
    t.Fields[3].ValidationText = "El costo no puede ser negativo";
    // A call the translator cannot map, so this rule is left out and the script says why instead
    // of writing a CHECK.
    t.Fields[4].ValidationRule = "MiFuncion([Precio])";
    // A table-level rule naming two fields; it becomes the constraint whose name has no column
    // part, ARTICULOS_CK.
    t.ValidationRule = "[Precio] >= [Costo]";
    return t;
}

// Rules are written only when Validaciones is set. modernas picks the release the dialect is built
// for, which decides whether the engine has CHECK at all.
OpcionesScript ConReglas(bool modernas)
{
    OpcionesScript op;
    op.Validaciones = true;
    op.Modernas = modernas;
    return op;
}

TEST(Reglas, EachRuleAConstraintOrACommentWithTheReason)
{
    // No separate index file is asked for, so everything lands in datos and the positions of
    // PRIMARY KEY and the constraints can be compared.
    const std::string s = prueba::EscriboUna(8, Articulos(), ConReglas(true)).datos;
    for (const char* linea : {
             "ALTER TABLE ARTICULOS ADD CONSTRAINT ARTICULOS_NOMBRE_NV CHECK (UPPER(NOMBRE) <> '');",
             "ALTER TABLE ARTICULOS ADD CONSTRAINT ARTICULOS_NOTAS_NV CHECK (CHAR_LENGTH(NOTAS) > 0);",
             "-- Regla de validación de ARTICULOS.COSTO, en Access >=0: El costo no puede ser negativo",
             "ALTER TABLE ARTICULOS ADD CONSTRAINT ARTICULOS_COSTO_CK CHECK (COSTO >= 0);",
             "-- Regla de validación de ARTICULOS.PRECIO omitida: MiFuncion([Precio]) (",
             "ALTER TABLE ARTICULOS ADD CONSTRAINT ARTICULOS_CK CHECK (PRECIO >= COSTO);",
         })
        EXPECT_TRUE(Tiene(s, linea)) << linea << "\n" << s;
    // After the table's own statement, whose key it may name.
    EXPECT_GT(s.find("ALTER TABLE ARTICULOS ADD CONSTRAINT"), s.find("PRIMARY KEY"));
}

TEST(Reglas, EnginesWithoutCheckSaySo)
{
    // Engine 3 at its original release has no CHECK, so each rule turns into a block comment and
    // no constraint appears.
    const std::string s = prueba::EscriboUna(3, Articulos(), ConReglas(false)).datos;
    EXPECT_FALSE(Tiene(s, "CHECK (")) << s;
    EXPECT_TRUE(Tiene(s, "/* Regla de validación de ARTICULOS.COSTO omitida: >=0 (este motor no tiene restricciones "
                         "CHECK) */"))
        << s;
}

TEST(Reglas, NamesGoThroughTheNamingStep)
{
    // A constraint may not take a name the script already gave: the index
    // named like it keeps its name, the constraint takes another.
    TableDef t = Articulos();
    // An index whose name uppercases to the one the Costo rule would take; it is registered first,
    // so it keeps that name.
    t.Indexes.push_back({"Articulos_Costo_CK", false, false, "+Costo"});
    const std::string s = prueba::EscriboUna(8, t, ConReglas(true)).datos;
    EXPECT_TRUE(Tiene(s, "CREATE INDEX ARTICULOS_COSTO_CK ON ARTICULOS (COSTO);")) << s;
    EXPECT_FALSE(Tiene(s, "CONSTRAINT ARTICULOS_COSTO_CK CHECK")) << s;
    // The rule is still written, under another name the naming step picked.
    EXPECT_TRUE(Tiene(s, "CHECK (COSTO >= 0);")) << s;
    // On a 31-byte engine a long name is shortened, and listed before the table.
    TableDef largo = Articulos();
    // This is 32 characters, so the table name alone is over 31 bytes and each derived constraint
    // name must be shortened.
    largo.Name = "Articulos_de_la_tienda_principal";
    const std::string ib = prueba::EscriboUna(6, largo, ConReglas(true)).datos;
    // The shortened name is listed in a comment that shows the full name it replaces; the full
    // name never reaches a CONSTRAINT clause.
    EXPECT_TRUE(Tiene(ib, "(en Access: ARTICULOS_DE_LA_TIENDA_PRINCIPAL_COSTO_CK) */")) << ib;
    EXPECT_FALSE(Tiene(ib, "CONSTRAINT ARTICULOS_DE_LA_TIENDA_PRINCIPAL_COSTO_CK")) << ib;
}

// With Validaciones off, rules must not touch the output. Each engine at both releases must give
// byte-identical text for the table with rules and for the same table stripped of them.
TEST(Reglas, WithoutTheOptionNothingChanges)
{
    TableDef sin = Articulos();
    sin.ValidationRule.clear();
    for (Field& f : sin.Fields) {
        f.ValidationRule.clear();
        f.ValidationText.clear();
        // Setting this true on every field undoes the two false values Articulos sets, so nothing
        // rule-related can differ.
        f.AllowZeroLength = true;
    }
    for (int cual = 0; cual < CantidadMotores; ++cual)
        for (const bool modernas : {false, true}) {
            OpcionesScript op;
            op.Modernas = modernas;
            EXPECT_EQ(prueba::EscriboUna(cual, Articulos(), op).datos, prueba::EscriboUna(cual, sin, op).datos) << cual;
        }
}

// Margen is computed from two plain fields and Doble from Margen, a chain of two computed columns.
TableDef ConCalculadas()
{
    TableDef t{"Articulos",
               0,
               {{"Costo", tipo::Currency, 8, 0, false, ""},
                {"Precio", tipo::Currency, 8, 0, false, ""},
                {"Margen", tipo::Currency, 8, 0, false, ""},
                {"Doble", tipo::Currency, 8, 0, false, ""}},
               {}};
    t.Fields[2].Expression = "[Precio]-[Costo]";
    t.Fields[3].Expression = "[Margen]*2";
    return t;
}

TEST(Calculadas, GeneratedColumnsWhereTheEngineHasThem)
{
    OpcionesScript actuales;
    actuales.Modernas = true;
    // Each engine writes the computed column in its own syntax; each pair is an engine and the
    // exact column line expected in its CREATE TABLE.
    const std::pair<int, const char*> casos[] = {
        {8, "MARGEN NUMERIC(19,4) GENERATED ALWAYS AS (PRECIO - COSTO) STORED,"},
        {5, "MARGEN DECIMAL(19,4) GENERATED ALWAYS AS (PRECIO - COSTO) STORED,"},
        {6, "MARGEN NUMERIC(18,4) COMPUTED BY (PRECIO - COSTO),"},
        {1, "MARGEN AS (PRECIO - COSTO) PERSISTED,"},
        {2, "MARGEN NUMBER(19,4) GENERATED ALWAYS AS (PRECIO - COSTO) VIRTUAL,"},
        {10, "MARGEN DECIMAL(19,4) GENERATED ALWAYS AS (PRECIO - COSTO),"},
    };
    for (const auto& [cual, linea] : casos) {
        const std::string s = prueba::EscriboUna(cual, ConCalculadas(), actuales).datos;
        // The leading spaces are the column indentation inside CREATE TABLE, so a match proves
        // this is a column definition and not text elsewhere.
        EXPECT_TRUE(Tiene(s, std::string("             ") + linea)) << cual << "\n" << s;
        // A column computed from another computed one: the other written out.
        EXPECT_TRUE(Tiene(s, "(PRECIO - COSTO) * 2")) << cual << "\n" << s;
        // No fallback comment may appear when every computed column could be generated.
        EXPECT_FALSE(Tiene(s, "Columna calculada")) << cual << "\n" << s;
    }
}

TEST(Calculadas, APlainColumnWhereTheEngineCannotComputeIt)
{
    OpcionesScript actuales;
    actuales.Modernas = true;
    TableDef t = ConCalculadas();
    // An untranslatable call: the column is written as a plain nullable column, and a comment
    // keeps the Access expression.
    t.Fields[2].Expression = "MiFuncion([Precio])";
    const std::string s = prueba::EscriboUna(8, t, actuales).datos;
    EXPECT_TRUE(Tiene(s, "             MARGEN NUMERIC(19,4) NULL,")) << s;
    EXPECT_TRUE(Tiene(s, "-- Columna calculada MARGEN, en Access MiFuncion([Precio]): se escribe sin calcular (")) << s;
    // Two columns that name each other cannot be computed.
    t.Fields[2].Expression = "[Doble]+1";
    const std::string ciclo = prueba::EscriboUna(8, t, actuales).datos;
    // Margen now reads Doble, which reads Margen, so neither can be expanded and the comment names
    // the cycle.
    EXPECT_TRUE(Tiene(ciclo, "se nombran unas a otras en círculo")) << ciclo;
    // The original releases keep the plain column with its comment.
    const std::string viejo = prueba::EscriboUna(8, ConCalculadas()).datos;
    // Default options select the original release, where the comment ends right after the
    // expression, with no reason in parentheses.
    EXPECT_TRUE(Tiene(viejo, "-- Columna calculada MARGEN, en Access [Precio]-[Costo]\r\n")) << viejo;
}

}  // namespace
}  // namespace tarvilo
