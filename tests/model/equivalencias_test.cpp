#include "equivalences/equivalencias.h"
#include "model/esquema.h"

#include <gtest/gtest.h>

namespace tarvilo {
namespace {

TEST(Equivalencias, StartWithBothColumnsEqual)
{
    const TablaEquivalencias e;
    for (int cual = 0; cual < CantidadMotores; ++cual)
        for (int fila = 0; fila < FilasEquivalencia; ++fila) {
            EXPECT_FALSE(e(cual, fila, 0).empty());
            EXPECT_EQ(e(cual, fila, 0), e(cual, fila, 1)) << cual << "," << fila;
        }
}

TEST(Equivalencias, CellsThatDifferFromTheirNeighbours)
{
    const TablaEquivalencias e;
    struct Caso {
        int tipo, cual;
        const char* nombre;
    };
    const Caso casos[] = {
        {tipo::Memo, 0, "TEXT"},          {tipo::LongBinary, 0, "IMAGE"},  {tipo::Memo, 3, "VARCHAR"},
        {tipo::LongBinary, 8, "BYTEA"},   {tipo::LongBinary, 5, "LONGBLOB"}, {tipo::Currency, 6, "VARCHAR"},
        {tipo::Currency, 9, "DECIMAL"},   {tipo::Binary, 6, "INTEGER"},    {tipo::Binary, 10, "SMALLINT"},
        {tipo::Double, 4, "DOUBLE"},      {tipo::Double, 3, "FLOAT"},      {tipo::Byte, 5, "MEDIUMINT"},
        {tipo::Long, 10, "BIGINT"},       {tipo::Boolean, 10, "INTEGER"},  {tipo::Boolean, 2, "NUMBER"},
        {tipo::Text, 9, "CHARACTER"},     {tipo::Memo, 2, "VARCHAR2"},     {tipo::Long, 8, "INT4"},
        {tipo::DateTime, 2, "DATE"},      {tipo::LongBinary, 2, "BLOB"},   {tipo::Memo, 10, "VARCHAR"},
    };
    for (const Caso& c : casos) EXPECT_EQ(e.Actual(c.cual, *FilaDeTipo(c.tipo)), c.nombre) << c.tipo << "/" << c.cual;
}

TEST(Equivalencias, ReloadingDiscardsChanges)
{
    TablaEquivalencias e;
    e(8, 10, 1) = "CLOB";
    e.CargoEquivalencias();
    EXPECT_EQ(e.Actual(8, 10), "TEXT");
}

TEST(Equivalencias, EditorNamesOfRows)
{
    EXPECT_EQ(NombreTipoAccess(7), "Date/Time");
    EXPECT_EQ(FilaPorNombreAccess("Memo"), 10);
    EXPECT_EQ(FilaPorNombreAccess("OLE"), -1);
}

}  // namespace
}  // namespace tarvilo
