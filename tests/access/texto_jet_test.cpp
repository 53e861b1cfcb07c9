// Names decoded without libmdb where they are plain ASCII must come out as
// libmdb decodes them, and all others go to libmdb.
#include "access/texto_jet.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvilo {
namespace {

std::string ComoLibmdb(MdbHandle* mdb, const std::string& crudo, std::size_t capacidad)
{
    std::vector<char> destino(capacidad + 1, '\0');
    mdb_unicode2ascii(mdb, crudo.data(), crudo.size(), destino.data(), capacidad);
    return destino.data();
}

std::string Utf16(const std::string& texto)
{
    std::string r;
    for (char c : texto) r += {c, '\0'};
    return r;
}

TEST(TextoJet, AsLibmdbDecodesIt)
{
    const std::string largo(200, 'x');
    const struct {
        const char* archivo;
        std::vector<std::pair<const char*, std::string>> textos;
    } casos[] = {
        {"nwind.mdb",
         {{"ASCII", "Order Details"},
          {"a code-page letter", "Ums\xe4tze"},
          {"a NUL", std::string("ab\0cd", 5)},
          {"long", largo},
          {"empty", ""}}},
        {"adox_jet4.mdb",
         {{"ASCII", Utf16("Order Details")},
          {"a letter outside ASCII", Utf16("Ums") + std::string("\xe4\0", 2) + Utf16("tze")},
          {"a character outside Latin", std::string("\x3a\x26", 2) + Utf16("x")},
          {"compressed", std::string("\xff\xfe", 2) + "Compressed"},
          {"a NUL", Utf16(std::string("ab\0cd", 5))},
          {"an odd byte", Utf16("abc") + "d"},
          {"long", Utf16(largo)},
          {"empty", ""}}},
    };
    for (const auto& c : casos) {
        RUTA_FIXTURE(ruta, c.archivo);
        MdbHandle* mdb = mdb_open(ruta.c_str(), MDB_NOFLAGS);
        ASSERT_NE(mdb, nullptr);
        for (const auto& [que, crudo] : c.textos)
            for (const std::size_t capacidad : {std::size_t{257}, std::size_t{8}})
                EXPECT_EQ(TextoJet(mdb, crudo.data(), crudo.size(), capacidad), ComoLibmdb(mdb, crudo, capacidad))
                    << c.archivo << ": " << que << ", " << capacidad;
        mdb_close(mdb);
    }
}

}  // namespace
}  // namespace tarvilo
