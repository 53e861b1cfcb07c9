#include "generator/salida.h"

#include <glib.h>
#include <langinfo.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tarvilo {

namespace {

constexpr std::size_t TamanoBuffer = 1 << 20;

bool EsUtf8(std::string_view nombre)
{
    return g_ascii_strcasecmp(std::string(nombre).c_str(), "UTF-8") == 0 ||
           g_ascii_strcasecmp(std::string(nombre).c_str(), "UTF8") == 0;
}

std::string ReemplazoInvalidos(std::string_view utf8)
{
    std::string r;
    const char* p = utf8.data();
    const char* fin = p + utf8.size();
    while (p < fin) {
        const char* malo = nullptr;
        g_utf8_validate(p, fin - p, &malo);
        r.append(p, malo);
        if (malo == fin) break;
        r += '?';
        p = malo + 1;
    }
    return r;
}

}  // namespace

const std::string& CharsetSalida()
{
    static const std::string charset = [] {
        const std::string local = nl_langinfo(CODESET);
        if (local.empty() || local == "ANSI_X3.4-1968" || local == "ASCII" || local == "US-ASCII") return std::string("UTF-8");
        return local;
    }();
    return charset;
}

std::string Codifico(std::string_view utf8)
{
    bool ascii = true;
    for (unsigned char ch : utf8) ascii = ascii && ch < 0x80;
    if (ascii) return std::string(utf8);
    const std::string valido = ReemplazoInvalidos(utf8);
    if (EsUtf8(CharsetSalida())) return valido;
    gsize escritos = 0;
    std::unique_ptr<gchar, decltype(&g_free)> convertido(
        g_convert_with_fallback(valido.data(), static_cast<gssize>(valido.size()), CharsetSalida().c_str(), "UTF-8",
                                "?", nullptr, &escritos, nullptr),
        g_free);
    if (!convertido) return valido;
    return std::string(convertido.get(), escritos);
}

std::string RutaIndice(const std::string& ruta)
{
    const auto punto = ruta.find('.');
    if (punto == std::string::npos) return ruta + "Idx";
    return ruta.substr(0, punto) + "idx" + ruta.substr(punto);
}

ErrorJet ErrorDeArchivo(int errnum, const std::string& ruta)
{
    const std::string donde = " '" + ruta + "'.";
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
        return ErrorJet(76, "No se ha encontrado la ruta de acceso" + donde);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ErrorJet(75, "Error de acceso a la ruta o el archivo" + donde);
    case ENOSPC:
    case EDQUOT:
        return ErrorJet(61, "Disco lleno" + donde);
    case ENAMETOOLONG:
        return ErrorJet(52, "Nombre o número de archivo incorrecto" + donde);
    default:
        return ErrorJet(57, "Error de E/S en el dispositivo" + donde + " " + std::strerror(errnum));
    }
}

void ArchivoScrip::Abrir(const std::string& ruta)
{
    Cerrar();
    ruta_ = ruta;
    f_ = std::fopen(ruta.c_str(), "ab");
    if (f_ == nullptr) throw ErrorDeArchivo(errno, ruta);
    std::setvbuf(f_, nullptr, _IOFBF, TamanoBuffer);
}

long long ArchivoScrip::Largo() const
{
    struct stat st {};
    if (fstat(fileno(f_), &st) != 0) throw ErrorDeArchivo(errno, ruta_);
    if (!S_ISREG(st.st_mode)) return 0;
    return static_cast<long long>(st.st_size);
}

void ArchivoScrip::Escribir(std::string_view utf8)
{
    if (utf8.empty()) return;
    const std::string texto = Codifico(utf8);
    if (std::fwrite(texto.data(), 1, texto.size(), f_) != texto.size()) throw ErrorDeArchivo(errno, ruta_);
}

void ArchivoScrip::Vaciar()
{
    if (f_ != nullptr && std::fflush(f_) != 0) throw ErrorDeArchivo(errno, ruta_);
}

void ArchivoScrip::Cerrar()
{
    if (f_ != nullptr) std::fclose(f_);
    f_ = nullptr;
}

bool AbroArchivoScrip(int, std::string_view Tipo, const std::string& rutaDatos, ArchivoScrip& Nfile,
                      InterfazUsuario& interfaz)
{
    const std::string ruta = Tipo == "I" ? RutaIndice(rutaDatos) : rutaDatos;
    try {
        for (;;) {
            Nfile.Abrir(ruta);
            if (Nfile.Largo() == 0) break;
            if (!interfaz.PreguntarSiNo("El archivo " + ruta + " ya existe, desea borrarlo ?")) break;
            Nfile.Cerrar();
            if (std::remove(ruta.c_str()) != 0) throw ErrorDeArchivo(errno, ruta);
        }
        return true;
    } catch (const ErrorJet& e) {
        Nfile.Cerrar();
        interfaz.MostrarError(e.Numero, e.Descripcion);
        return false;
    }
}

}  // namespace tarvilo
