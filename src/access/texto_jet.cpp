#include "access/texto_jet.h"

#include <cstring>
#include <vector>

namespace tarvilo {

namespace {

// Far below any buffer libmdb decodes a name into.
constexpr std::size_t MaxAscii = 128;

bool SaleUtf8(MdbHandle* mdb)
{
    const char* charset = mdb_target_charset(mdb);
    return charset != nullptr && std::strcmp(charset, "UTF-8") == 0;
}

// The text when it is all ASCII without NUL and fits the buffer with its
// NUL, each character as itself.
bool Ascii(bool jet3, const unsigned char* p, std::size_t largo, std::size_t capacidad, std::string& texto)
{
    const std::size_t ancho = jet3 ? 1 : 2;
    if (largo % ancho != 0 || largo / ancho > MaxAscii || largo / ancho >= capacidad) return false;
    // Jet 4 marks a compressed text with FF FE, neither of them ASCII.
    for (std::size_t i = 0; i < largo; i += ancho)
        if (p[i] == 0 || p[i] >= 0x80 || (!jet3 && p[i + 1] != 0)) return false;
    texto.resize(largo / ancho);
    for (std::size_t i = 0; i < texto.size(); ++i) texto[i] = static_cast<char>(p[i * ancho]);
    return true;
}

}  // namespace

std::string TextoJet(MdbHandle* mdb, const char* crudo, std::size_t largo, std::size_t capacidad)
{
    std::string texto;
    if (SaleUtf8(mdb) && Ascii(IS_JET3(mdb), reinterpret_cast<const unsigned char*>(crudo), largo, capacidad, texto))
        return texto;
    // One byte more than libmdb is told: room for the NUL after a full buffer.
    std::vector<char> destino(capacidad + 1, '\0');
    mdb_unicode2ascii(mdb, crudo, largo, destino.data(), capacidad);
    return destino.data();
}

bool UsoPaginaDeCodigos(MdbHandle* mdb, std::uint16_t pagina)
{
    const std::string juego = "CP" + std::to_string(pagina == 0 ? 1252 : pagina);
    const char* destino = mdb_target_charset(mdb);
    const auto fallo = reinterpret_cast<iconv_t>(-1);
    const iconv_t entrada = iconv_open(destino, juego.c_str());
    if (entrada == fallo) return false;
    const iconv_t salida = iconv_open(juego.c_str(), destino);
    if (salida == fallo) {
        iconv_close(entrada);
        return false;
    }
    for (iconv_t* viejo : {&mdb->iconv_in, &mdb->iconv_out})
        if (*viejo != fallo) iconv_close(*viejo);
    mdb->iconv_in = entrada;
    mdb->iconv_out = salida;
    return true;
}

}  // namespace tarvilo
