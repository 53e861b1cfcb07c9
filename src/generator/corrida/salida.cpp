#include "generator/corrida/salida.h"

#include <fcntl.h>
#include <glib.h>
#include <langinfo.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace tarvilo {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t TamanoBuffer = 64 * 1024;

bool EsUtf8(const std::string& nombre)
{
    return g_ascii_strcasecmp(nombre.c_str(), "UTF-8") == 0 || g_ascii_strcasecmp(nombre.c_str(), "UTF8") == 0;
}

// The length of the ASCII text at the start, eight bytes at a time: nearly
// every script is ASCII from end to end.
std::size_t LargoAscii(std::string_view texto)
{
    constexpr std::uint64_t BitsAltos = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= texto.size(); i += 8) {
        std::uint64_t ocho;
        std::memcpy(&ocho, texto.data() + i, 8);
        if ((ocho & BitsAltos) != 0) break;
    }
    while (i < texto.size() && static_cast<unsigned char>(texto[i]) < 0x80) ++i;
    return i;
}

bool EsAscii(std::string_view texto) { return LargoAscii(texto) == texto.size(); }

// The same without a NUL byte: a word holds one where subtracting one from
// each byte sets its high bit.
std::size_t LargoLlano(std::string_view texto)
{
    constexpr std::uint64_t Unos = 0x0101010101010101ull, BitsAltos = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= texto.size(); i += 8) {
        std::uint64_t ocho;
        std::memcpy(&ocho, texto.data() + i, 8);
        if (((ocho - Unos) | ocho) & BitsAltos) break;
    }
    while (i < texto.size() && texto[i] != '\0' && static_cast<unsigned char>(texto[i]) < 0x80) ++i;
    return i;
}

// ASCII is valid UTF-8 and no sequence spans it: only the runs of other
// bytes between ASCII need checking. A NUL byte is not valid text.
void AgregoValido(std::string& destino, std::string_view utf8)
{
    const auto otro = [](char c) { return c == '\0' || static_cast<unsigned char>(c) >= 0x80; };
    while (!utf8.empty()) {
        const std::size_t ascii = LargoLlano(utf8);
        destino += utf8.substr(0, ascii);
        utf8.remove_prefix(ascii);
        std::size_t otros = 0;
        while (otros < utf8.size() && otro(utf8[otros])) ++otros;
        const char* p = utf8.data();
        const char* fin = p + otros;
        while (p < fin) {
            const char* malo = nullptr;
            g_utf8_validate(p, fin - p, &malo);
            destino.append(p, malo);
            if (malo == fin) break;
            destino += '?';
            p = malo + 1;
        }
        utf8.remove_prefix(otros);
    }
}

// A path that names a device or the kernel's own files: written, never replaced.
bool EsDelSistema(const fs::path& ruta)
{
    const std::string texto = ruta.string();
    for (const char* raiz : {"/dev/", "/proc/", "/sys/"})
        if (texto.starts_with(raiz)) return true;
    return false;
}

fs::path Absoluta(const std::string& ruta)
{
    std::error_code ec;
    fs::path absoluta = fs::absolute(ruta, ec);
    return ec ? fs::path(ruta) : absoluta;
}

// Its folder without links or "..", so that the file itself is what remains;
// as given when the folder cannot be reached, which opening then reports.
fs::path EnCarpetaReal(const fs::path& ruta)
{
    std::error_code ec;
    const fs::path carpeta = fs::canonical(ruta.parent_path(), ec);
    return ec ? ruta : carpeta / ruta.filename();
}

// The file `ruta` names once its symbolic links are followed; `sistema` when
// the way there passes through /dev, /proc or /sys.
fs::path SigoEnlaces(const std::string& ruta, bool& sistema)
{
    fs::path p = EnCarpetaReal(Absoluta(ruta));
    sistema = EsDelSistema(p);
    for (int saltos = 0; saltos < 40 && !sistema; ++saltos) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::error_code ec;
        const fs::path destino = fs::read_symlink(p, ec);
        if (ec) break;
        p = EnCarpetaReal(destino.is_absolute() ? destino : p.parent_path() / destino);
        sistema = EsDelSistema(p);
    }
    return p;
}

bool EscriboTodo(int fd, const char* datos, std::size_t n)
{
    while (n > 0) {
        const ssize_t escritos = write(fd, datos, n);
        if (escritos < 0 && errno == EINTR) continue;
        if (escritos <= 0) return false;
        datos += escritos;
        n -= static_cast<std::size_t>(escritos);
    }
    return true;
}

// To disk before the file takes its place; a file system that cannot sync
// (EINVAL) has nothing more to say.
bool Sincronizo(int fd) { return fsync(fd) == 0 || errno == EINVAL; }

std::string Azar()
{
    static constexpr char Letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int i = 0; i < 8; ++i) s += Letras[g_random_int_range(0, sizeof Letras - 1)];
    return s;
}

// The temporary files that exist now, in a form a signal handler can read.
struct Ranura {
    std::atomic<int> estado{0};  // 0 free, 1 being filled, 2 names a file
    char ruta[PATH_MAX];
};
Ranura ranuras[64];

int Anoto(const std::string& ruta)
{
    if (ruta.size() >= PATH_MAX) return -1;
    for (int i = 0; i < static_cast<int>(std::size(ranuras)); ++i) {
        int libre = 0;
        if (!ranuras[i].estado.compare_exchange_strong(libre, 1)) continue;
        std::memcpy(ranuras[i].ruta, ruta.c_str(), ruta.size() + 1);
        ranuras[i].estado.store(2);
        return i;
    }
    return -1;
}

void Olvido(int& ranura)
{
    if (ranura >= 0) ranuras[ranura].estado.store(0);
    ranura = -1;
}

// Placements in progress, on any thread, and a signal that arrived meanwhile.
std::atomic<int> colocando{0};
std::atomic<int> senalPendiente{0};

[[noreturn]] void TerminoPorSenal(int senal)
{
    for (Ranura& r : ranuras)
        if (r.estado.load() == 2) unlink(r.ruta);
    _exit(128 + senal);
}

// The signal is noted before the placements are counted, and a placement
// that ends reads the note after it stops counting: whichever comes last
// sees the other, so a signal is never lost between them.
extern "C" void AlRecibirSenal(int senal)
{
    senalPendiente.store(senal);
    if (colocando.load() == 0) TerminoPorSenal(senal);
}

constexpr int SenalesDeFin[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int SenalesDeEscritura[] = {SIGPIPE, SIGXFSZ};

// Placing a file is never cut halfway: a signal that ends the process waits
// until no placement is in progress, whichever thread it reaches. The
// placing thread holds it off itself, so that no call of its placement is
// interrupted.
class SinSenales {
public:
    SinSenales()
    {
        sigset_t senales;
        sigemptyset(&senales);
        for (int s : SenalesDeFin) sigaddset(&senales, s);
        pthread_sigmask(SIG_BLOCK, &senales, &antes_);
        colocando.fetch_add(1);
    }
    ~SinSenales()
    {
        if (colocando.fetch_sub(1) == 1)
            if (const int senal = senalPendiente.load(); senal != 0) TerminoPorSenal(senal);
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }
    SinSenales(const SinSenales&) = delete;
    SinSenales& operator=(const SinSenales&) = delete;

private:
    sigset_t antes_{};
};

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

Conversor::Conversor(const std::string& charset)
    : utf8_(EsUtf8(charset)), iconv_(utf8_ ? nullptr : g_iconv_open(charset.c_str(), "UTF-8"))
{
}

Conversor::~Conversor()
{
    if (iconv_ != nullptr && iconv_ != reinterpret_cast<GIConv>(-1)) g_iconv_close(static_cast<GIConv>(iconv_));
}

void Conversor::Agrego(std::string& destino, std::string_view utf8) const
{
    if (EsAscii(utf8)) {
        destino += utf8;
        return;
    }
    if (utf8_ || iconv_ == reinterpret_cast<GIConv>(-1)) {
        AgregoValido(destino, utf8);
        return;
    }
    std::string valido;
    AgregoValido(valido, utf8);
    const auto conversor = static_cast<GIConv>(iconv_);
    g_iconv(conversor, nullptr, nullptr, nullptr, nullptr);
    gchar* entrada = valido.data();
    gsize quedan = valido.size();
    char trozo[4096];
    while (quedan > 0) {
        gchar* salida = trozo;
        gsize libre = sizeof trozo;
        const gsize r = g_iconv(conversor, &entrada, &quedan, &salida, &libre);
        destino.append(trozo, salida);
        if (r != static_cast<gsize>(-1) || errno == E2BIG) continue;
        if (errno != EILSEQ) break;
        // A character the set cannot hold.
        destino += '?';
        const gchar* siguiente = g_utf8_next_char(entrada);
        quedan -= static_cast<gsize>(siguiente - entrada);
        entrada = const_cast<gchar*>(siguiente);
    }
    gchar* salida = trozo;
    gsize libre = sizeof trozo;
    g_iconv(conversor, nullptr, nullptr, &salida, &libre);
    destino.append(trozo, salida);
}

void AgregoCodificado(std::string& destino, std::string_view utf8)
{
    // iconv keeps state between calls: one converter to each thread.
    thread_local const Conversor conversor(CharsetSalida());
    conversor.Agrego(destino, utf8);
}

std::string Codifico(std::string_view utf8)
{
    std::string texto;
    AgregoCodificado(texto, utf8);
    return texto;
}

std::string RutaIndice(const std::string& ruta)
{
    // A path typed for Windows may reach us too: "\" ends a folder as well.
    const auto separador = ruta.find_last_of("/\\");
    const std::size_t nombre = separador == std::string::npos ? 0 : separador + 1;
    const auto punto = ruta.find('.', nombre);
    if (punto == std::string::npos) return ruta + "Idx";
    return ruta.substr(0, punto) + "idx" + ruta.substr(punto);
}

std::string ClaveArchivo(const std::string& ruta)
{
    struct stat st {};
    if (stat(ruta.c_str(), &st) == 0)
        return "i" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    bool sistema = false;
    return "r" + SigoEnlaces(ruta, sistema).string();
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

void ArchivoScrip::Abrir(const std::string& ruta, bool alColocar)
{
    Descarto();
    ruta_ = ruta;
    escritos_ = 0;
    buffer_.clear();
    modo_ = Colocacion::AlColocar;
    if (ruta.empty()) throw ErrorDeArchivo(ENOENT, ruta);
    bool sistema = false;
    real_ = SigoEnlaces(ruta, sistema).string();
    struct stat st {};
    const bool existe = stat(ruta.c_str(), &st) == 0;
    // A missing folder is reported when the temporary file cannot be made;
    // a loop of links or a folder we may not enter, here.
    if (!existe && errno != ENOENT) throw ErrorDeArchivo(errno, ruta_);
    if (sistema || (existe && !S_ISREG(st.st_mode))) {
        // The kernel follows the path as given: /dev/stdout is not /proc/self/fd/1 of ours.
        real_ = ruta;
        if (alColocar) {
            // Another script of the run streams into it first: this one waits its turn.
            CreoTemporal(false, true);
            return;
        }
        modo_ = Colocacion::Directo;
        fd_ = open(ruta.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) throw ErrorDeArchivo(errno, ruta_);
        return;
    }
    if (existe) {
        // A file the user could not write is not replaced behind their back.
        const int prueba = open(real_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (prueba < 0) throw ErrorDeArchivo(errno, ruta_);
        close(prueba);
        if (st.st_size == 0 && !alColocar) modo_ = Colocacion::Agregado;
    }
    CreoTemporal(true, existe);
}

void ArchivoScrip::CreoTemporal(bool alLado, bool existe)
{
    const fs::path real(real_);
    int fallo = 0;
    for (const bool enCarpeta : {true, false}) {
        if (enCarpeta && !alLado) continue;
        if (!enCarpeta && !existe) break;
        const fs::path base = enCarpeta ? real.parent_path() / ("." + real.filename().string().substr(0, 200))
                                        : fs::path(g_get_tmp_dir()) / "tarvilo";
        for (int intento = 0; intento < 100; ++intento) {
            temporal_ = base.string() + ".tarvilo-" + Azar();
            ranura_ = Anoto(temporal_);
            // Created as a plain creation would be: the umask and the folder's default ACL apply.
            fd_ = open(temporal_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                enCarpeta_ = enCarpeta;
                return;
            }
            fallo = errno;
            Olvido(ranura_);
            temporal_.clear();
            if (fallo != EEXIST) break;
        }
        // Only a folder that takes no new file, around a file that may be written, is worth a copy.
        if (fallo != EACCES && fallo != EPERM) break;
    }
    throw ErrorDeArchivo(fallo, ruta_);
}

long long ArchivoScrip::Largo() const
{
    struct stat st {};
    if (stat(real_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<long long>(st.st_size);
}

bool ArchivoScrip::ExisteDestino() const
{
    struct stat st {};
    return stat(real_.c_str(), &st) == 0;
}

bool ArchivoScrip::DestinoRegular() const
{
    struct stat st {};
    return modo_ != Colocacion::Directo && (stat(real_.c_str(), &st) != 0 || S_ISREG(st.st_mode));
}

void ArchivoScrip::Escribir(std::string_view utf8)
{
    const std::size_t antes = buffer_.size();
    AgregoCodificado(buffer_, utf8);
    escritos_ += buffer_.size() - antes;
    if (buffer_.size() >= TamanoBuffer) Vaciar();
}

void ArchivoScrip::Vaciar()
{
    if (fd_ < 0 || buffer_.empty()) return;
    if (!EscriboTodo(fd_, buffer_.data(), buffer_.size())) throw ErrorDeArchivo(errno, ruta_);
    buffer_.clear();
    AdelantoAlDisco();
}

// A temporary file is synced before it takes its place: its pages start
// for the disk as they are written, so that the sync has little left to
// wait for. Only a hint: a failure here is the sync's to report.
void ArchivoScrip::AdelantoAlDisco()
{
    constexpr std::uintmax_t Tramo = 8u << 20;
    if (temporal_.empty() || escritos_ - enviados_ < Tramo) return;
    (void)sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    enviados_ = escritos_;
}

bool ArchivoScrip::PorDecidir() const { return modo_ == Colocacion::AlColocar && Largo() > 0; }

void ArchivoScrip::Coloco()
{
    if (modo_ == Colocacion::AlColocar) modo_ = ExisteDestino() ? Colocacion::Agregado : Colocacion::Nuevo;
    if (!DestinoRegular()) {
        // Nothing there can be kept whole, and opening a FIFO may wait for
        // its reader: a signal must still end the run.
        Pongo();
        return;
    }
    const SinSenales bloqueo;
    Pongo();
}

void ArchivoScrip::Pongo()
{
    Vaciar();
    switch (modo_) {
    case Colocacion::Directo:
        // Left open until the run ends: a reader of a FIFO would take the
        // close for the end, before a later script of the run for it.
        return;
    case Colocacion::AlColocar:
    case Colocacion::Nuevo:
    case Colocacion::Reemplazo:
        if (enCarpeta_) {
            Renombro();
            return;
        }
        [[fallthrough]];
    case Colocacion::Agregado:
        break;
    }
    struct stat st {};
    const bool regular = stat(real_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const int vaciar = (modo_ == Colocacion::Agregado || !regular) ? O_APPEND : O_TRUNC;
    const int destino = open(real_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | vaciar, 0666);
    if (destino < 0) throw ErrorDeArchivo(errno, ruta_);
    Agrego(destino, regular);
    Descarto();
}

void ArchivoScrip::Agrego(int destino, bool regular)
{
    struct stat st {};
    const off_t largo = fstat(destino, &st) == 0 ? st.st_size : 0;
    char trozo[64 * 1024];
    bool bien = lseek(fd_, 0, SEEK_SET) == 0;
    while (bien) {
        const ssize_t leidos = read(fd_, trozo, sizeof trozo);
        if (leidos < 0 && errno == EINTR) continue;
        if (leidos <= 0) {
            bien = leidos == 0;
            break;
        }
        bien = EscriboTodo(destino, trozo, static_cast<std::size_t>(leidos));
    }
    if (bien && regular) bien = Sincronizo(destino);
    const int fallo = errno;
    if (!bien && regular) (void)!ftruncate(destino, largo);
    if (close(destino) != 0 && bien) throw ErrorDeArchivo(errno, ruta_);
    if (!bien) throw ErrorDeArchivo(fallo, ruta_);
}

void ArchivoScrip::Renombro()
{
    if (modo_ == Colocacion::Reemplazo) {
        struct stat viejo {};
        if (stat(real_.c_str(), &viejo) == 0) {
            // The owner only where we may give it (root); the mode always.
            (void)!fchown(fd_, viejo.st_uid, viejo.st_gid);
            fchmod(fd_, viejo.st_mode & 07777);
        }
    }
    if (!Sincronizo(fd_)) throw ErrorDeArchivo(errno, ruta_);
    if (rename(temporal_.c_str(), real_.c_str()) != 0) throw ErrorDeArchivo(errno, ruta_);
    Olvido(ranura_);
    temporal_.clear();
    Cierro();
}

void ArchivoScrip::Cierro()
{
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void ArchivoScrip::Descarto()
{
    Cierro();
    if (!temporal_.empty()) unlink(temporal_.c_str());
    Olvido(ranura_);
    temporal_.clear();
    buffer_.clear();
}

struct ProtejoSenales::Anteriores {
    struct sigaction fin[std::size(SenalesDeFin)];
    struct sigaction escritura[std::size(SenalesDeEscritura)];
};

ProtejoSenales::ProtejoSenales() : anteriores_(std::make_unique<Anteriores>())
{
    struct sigaction accion {};
    accion.sa_handler = AlRecibirSenal;
    sigemptyset(&accion.sa_mask);
    for (int s : SenalesDeFin) sigaddset(&accion.sa_mask, s);
    for (std::size_t i = 0; i < std::size(SenalesDeFin); ++i) {
        sigaction(SenalesDeFin[i], nullptr, &anteriores_->fin[i]);
        // A signal the process was told to ignore (nohup, a background job) stays ignored.
        if (anteriores_->fin[i].sa_handler != SIG_IGN) sigaction(SenalesDeFin[i], &accion, nullptr);
    }
    struct sigaction ignorar {};
    ignorar.sa_handler = SIG_IGN;
    for (std::size_t i = 0; i < std::size(SenalesDeEscritura); ++i)
        sigaction(SenalesDeEscritura[i], &ignorar, &anteriores_->escritura[i]);
}

ProtejoSenales::~ProtejoSenales()
{
    for (std::size_t i = 0; i < std::size(SenalesDeFin); ++i) sigaction(SenalesDeFin[i], &anteriores_->fin[i], nullptr);
    for (std::size_t i = 0; i < std::size(SenalesDeEscritura); ++i)
        sigaction(SenalesDeEscritura[i], &anteriores_->escritura[i], nullptr);
}

}  // namespace tarvilo
