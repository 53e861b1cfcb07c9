#include "access/filas_access.h"

#include "access/errores_access.h"
#include "access/tipos_jet.h"
#include "access/valor_largo.h"
#include "access/valores_jet.h"
#include "model/esquema.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>

namespace tarvilo {

namespace {

constexpr std::uint8_t PaginaDatos = 0x01;
constexpr std::size_t OffsetDuenio = 4;
// A row whose place carries the first bit is deleted; one that carries only
// the second was moved to another page and holds where it went.
constexpr std::uint16_t FilaBorrada = 0x8000;
constexpr std::uint16_t FilaMovida = 0x4000;
constexpr std::uint8_t MarcaFija = 0x01;
// A moved row is moved again at most a few times before Access compacts the file.
constexpr int MaxMudanzas = 8;

std::uint16_t Lee16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Lee32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

template <typename T>
T Numero(Bytes b)
{
    T n;
    std::memcpy(&n, b.data(), sizeof n);
    return n;
}

void Vacio(Valor& v)
{
    v.Tipo = Valor::Clase::Nulo;
    v.Entero = 0;
    v.Real = 0;
    v.Texto.clear();
    v.Bytes.clear();
    v.Filas.clear();
}

bool EsLargo(std::uint8_t tipoJet) { return tipoJet == jet::Memo || tipoJet == jet::LongBinary; }

// The rows of one table, in the order its pages keep them, one at a time,
// each value decoded when asked for.
class LectorTabla {
public:
    LectorTabla(const ArchivoJet& archivo, const TablaFilas& tabla, TextoPaginaCodigos* codigos)
        : archivo_(archivo), tabla_(tabla), codigos_(codigos), jet3_(archivo.EsJet3()), ancho_(jet3_ ? 1 : 2)
    {
        maxColumnas_ = tabla.Def.MaxColumnas;
        for (const ColumnaDefinida& c : tabla.Def.Columnas)
            maxColumnas_ = std::max<std::size_t>(maxColumnas_, std::size_t{c.Numero} + 1);
    }

    // Moves to the next live row; false after the last, once the rows read
    // are at least as many as the table says it has.
    bool Siguiente()
    {
        for (;;) {
            while (siguienteFila_ < filasPagina_) {
                const std::size_t fila = siguienteFila_++;
                const std::uint16_t lugar = Lee16(pagina_.data() + Cuenta() + 2 + fila * 2);
                if (lugar & FilaBorrada) continue;
                cabecera_ = {numeroPagina_, fila};
                Ubico(pagina_, fila, 0);
                ++leidas_;
                return true;
            }
            if (siguientePagina_ == tabla_.Def.Uso.Paginas.size()) break;
            numeroPagina_ = tabla_.Def.Uso.Paginas[siguientePagina_++];
            CargoPagina(numeroPagina_, pagina_);
            filasPagina_ = FilasEn(pagina_, numeroPagina_);
            siguienteFila_ = 0;
        }
        // Fewer rows than the definition counts were lost with pages of the
        // usage map; more are read, as Access reads them past a count it left behind.
        if (leidas_ < tabla_.Def.Filas)
            Danio("la tabla " + tabla_.Nombre + " dice tener " + std::to_string(tabla_.Def.Filas) +
                  " filas y sus páginas guardan " + std::to_string(leidas_));
        return false;
    }

    // Moves to the row whose place is row `fila` of page `pagina`.
    void Voy(std::uint64_t pagina, std::size_t fila)
    {
        cabecera_ = {pagina, fila};
        CargoPagina(pagina, aparte_);
        if (fila >= FilasEn(aparte_, pagina)) Danio(Donde() + " no existe");
        Ubico(aparte_, fila, 0);
    }

    std::pair<std::uint64_t, std::size_t> Lugar() const { return cabecera_; }

    // Column `c` of the current row. A complex column gives its key as Entero.
    void Leo(std::size_t c, Valor& v)
    {
        Vacio(v);
        const ColumnaFilas& col = tabla_.Columnas[c];
        // A version history is not moved: the memo it belongs to holds the current text.
        if (col.Tipo == tipo::VersionHistory) return;
        try {
            if (col.Def.Tipo == jet::Boolean && !col.Calculada) {
                v.Tipo = Valor::Clase::Booleano;
                v.Entero = Presente(col) ? 1 : 0;
                return;
            }
            if (!Presente(col)) return;
            Bytes b = Campo(col);
            if (EsLargo(col.Def.Tipo)) {
                if (b.size() < 12) throw ValorIlegible{"tiene un valor largo sin su cabecera"};
                try {
                    largo_ = LeoValorLargo(archivo_, b);
                } catch (const ErrorJet&) {
                    throw ValorIlegible{"tiene un valor largo dañado"};
                }
                b = largo_;
            }
            if (col.Calculada) {
                b = ValorCalculado(b);
                // Access stores nothing where the expression gave no value.
                if (b.empty()) return;
            }
            Decodifico(col, b, v);
        } catch (const ValorIlegible& e) {
            Danio("la columna " + col.Nombre + " de " + Donde() + " " + e.Motivo);
        }
    }

    [[noreturn]] void Danio(const std::string& detalle) const { throw ErrorDanio(archivo_.Ruta(), detalle); }

    std::string Donde() const
    {
        return "la fila " + std::to_string(cabecera_.second) + " de la página " + std::to_string(cabecera_.first) +
               " de la tabla " + tabla_.Nombre;
    }

private:
    std::size_t Cuenta() const { return jet3_ ? 8 : 12; }

    // A page of the table's rows, as every page its usage map marks must be.
    void CargoPagina(std::uint64_t numero, std::vector<std::uint8_t>& destino)
    {
        if (!archivo_.PaginaValida(numero))
            Danio("la página " + std::to_string(numero) + " de la tabla " + tabla_.Nombre + " no existe");
        destino = archivo_.Pagina(numero);
        if (destino[0] != PaginaDatos || Lee32(destino.data() + OffsetDuenio) != tabla_.Pagina)
            Danio("la página " + std::to_string(numero) + " de la tabla " + tabla_.Nombre +
                  " no es una de sus páginas de datos");
    }

    std::size_t FilasEn(const std::vector<std::uint8_t>& pagina, std::uint64_t numero) const
    {
        const std::size_t filas = Lee16(pagina.data() + Cuenta());
        if (Cuenta() + 2 + filas * 2 > pagina.size())
            Danio("la página " + std::to_string(numero) + " de la tabla " + tabla_.Nombre +
                  " cuenta más filas de las que caben");
        return filas;
    }

    // Finds the row's bytes, following a moved row to where it went, and
    // the places of its values.
    void Ubico(const std::vector<std::uint8_t>& pagina, std::size_t fila, int mudanzas)
    {
        const auto ubicacion = UbicoFila(pagina, jet3_, fila);
        if (!ubicacion || ubicacion->Largo == 0) Danio(Donde() + " sale de su página");
        const std::uint16_t lugar = Lee16(pagina.data() + Cuenta() + 2 + fila * 2);
        if (lugar & FilaMovida) {
            if (ubicacion->Largo < 4) Danio(Donde() + " fue movida y no dice adónde");
            if (mudanzas == MaxMudanzas) Danio(Donde() + " fue movida más veces de las que Access la mueve");
            const std::uint32_t destino = Lee32(pagina.data() + ubicacion->Inicio);
            const std::uint64_t otra = destino >> 8;
            const std::size_t suya = destino & 0xFF;
            CargoPagina(otra, movida_);
            if (suya >= FilasEn(movida_, otra)) Danio(Donde() + " fue movida a una fila que no existe");
            Ubico(movida_, suya, mudanzas + 1);
            return;
        }
        Desarmo(pagina, ubicacion->Inicio, ubicacion->Largo);
    }

    // A row: its column count, its fixed-size values, its variable-length
    // values, and backwards from its end the null mask (a bit a column),
    // the count of variable-length values and their places.
    void Desarmo(const std::vector<std::uint8_t>& pagina, std::size_t inicio, std::size_t largo)
    {
        const auto forma = [&] { Danio(Donde() + " no tiene la forma de una fila de la tabla"); };
        fila_ = pagina.data() + inicio;
        if (largo < ancho_) forma();
        columnas_ = jet3_ ? fila_[0] : Lee16(fila_);
        if (columnas_ == 0 || columnas_ > maxColumnas_) forma();
        const std::size_t mascara = (columnas_ + 7) / 8;
        if (largo < ancho_ + mascara) forma();
        mascara_ = largo - mascara;
        variables_.clear();
        if (tabla_.Def.ColumnasVariables == 0) {
            finFijas_ = mascara_;
            return;
        }
        // Signed: a damaged count must not wrap round.
        const auto fin = static_cast<std::ptrdiff_t>(mascara_);
        std::ptrdiff_t tabla = 0;
        if (jet3_) {
            // One byte per place, with a table of the values after which
            // each further 256 bytes start; the end of the values is one more place.
            if (fin < static_cast<std::ptrdiff_t>(ancho_) + 1) forma();
            const std::size_t cuantas = fila_[fin - 1];
            std::ptrdiff_t saltos = static_cast<std::ptrdiff_t>((largo - 1) / 256);
            const std::ptrdiff_t primera = fin - 2 - saltos;
            tabla = primera - static_cast<std::ptrdiff_t>(cuantas);
            if (tabla < static_cast<std::ptrdiff_t>(ancho_)) forma();
            // The table has room for one jump too many when the row ends just past a 256-byte step.
            if (tabla / 256 < saltos) --saltos;
            std::ptrdiff_t usados = 0;
            for (std::size_t i = 0; i <= cuantas; ++i) {
                while (usados < saltos && i == fila_[fin - 2 - usados]) ++usados;
                variables_.push_back(fila_[primera - static_cast<std::ptrdiff_t>(i)] + static_cast<std::size_t>(usados) * 256);
            }
        } else {
            if (fin < static_cast<std::ptrdiff_t>(ancho_) + 2) forma();
            const std::size_t cuantas = Lee16(fila_ + fin - 2);
            tabla = fin - 2 - 2 * static_cast<std::ptrdiff_t>(cuantas + 1);
            if (tabla < static_cast<std::ptrdiff_t>(ancho_)) forma();
            for (std::size_t i = 0; i <= cuantas; ++i) variables_.push_back(Lee16(fila_ + fin - 4 - 2 * i));
        }
        if (variables_.front() < ancho_ || variables_.back() > static_cast<std::size_t>(tabla)) forma();
        for (std::size_t i = 1; i < variables_.size(); ++i)
            if (variables_[i] < variables_[i - 1]) forma();
        finFijas_ = variables_.front();
    }

    // A column the row was written before has no bit in it: it is null.
    bool Presente(const ColumnaFilas& col) const
    {
        const std::size_t n = col.Def.Numero;
        return n < columnas_ && ((fila_[mascara_ + n / 8] >> (n % 8)) & 1) != 0;
    }

    Bytes Campo(const ColumnaFilas& col) const
    {
        if (col.Def.Marcas & MarcaFija) {
            const std::size_t desde = ancho_ + col.Def.OffsetFijo;
            if (desde + col.Def.Tamano > finFijas_) throw ValorIlegible{"sale de los valores de tamaño fijo de su fila"};
            return {fila_ + desde, col.Def.Tamano};
        }
        const std::size_t i = col.Def.IndiceVariable;
        if (i + 1 >= variables_.size()) throw ValorIlegible{"no tiene su valor en la fila"};
        return {fila_ + variables_[i], variables_[i + 1] - variables_[i]};
    }

    void Texto(Bytes b, std::string& texto)
    {
        if (codigos_ != nullptr)
            codigos_->Convierto(b, texto);
        else
            TextoUnicode(b, texto);
    }

    void Decodifico(const ColumnaFilas& col, Bytes b, Valor& v)
    {
        const auto mide = [&](std::size_t n) {
            if (b.size() != n)
                throw ValorIlegible{"mide " + std::to_string(b.size()) + " bytes y su tipo " + std::to_string(n)};
        };
        using C = Valor::Clase;
        switch (col.Tipo) {
        case tipo::Boolean:
            // Only a calculated Yes/No keeps a byte of its own.
            if (b.empty()) throw ValorIlegible{"no tiene valor"};
            v.Tipo = C::Booleano;
            v.Entero = b[0] != 0 ? 1 : 0;
            return;
        case tipo::Byte: mide(1); v.Tipo = C::Entero; v.Entero = b[0]; return;
        case tipo::Integer: mide(2); v.Tipo = C::Entero; v.Entero = Numero<std::int16_t>(b); return;
        case tipo::Long: mide(4); v.Tipo = C::Entero; v.Entero = Numero<std::int32_t>(b); return;
        case tipo::BigInt: mide(8); v.Tipo = C::Entero; v.Entero = Numero<std::int64_t>(b); return;
        case tipo::Currency: mide(8); v.Tipo = C::Moneda; v.Entero = Numero<std::int64_t>(b); return;
        case tipo::Single: mide(4); v.Tipo = C::Simple; v.Real = static_cast<double>(Numero<float>(b)); return;
        case tipo::Double: mide(8); v.Tipo = C::Doble; v.Real = Numero<double>(b); return;
        case tipo::DateTime: mide(8); v.Tipo = C::Fecha; v.Real = Numero<double>(b); return;
        case tipo::Guid: BytesGuid(b, v.Bytes); v.Tipo = C::Guid; return;
        case tipo::Decimal:
            if (col.Calculada)
                TextoDecimalCalculado(b, v.Texto);
            else
                TextoDecimal(b, col.Def.Decimales, v.Texto);
            v.Tipo = C::Decimal;
            return;
        case tipo::DateTimeExt: TextoFechaExtendida(b, v.Texto); v.Tipo = C::FechaExtendida; return;
        case tipo::Text:
        case tipo::Memo: Texto(b, v.Texto); v.Tipo = C::Texto; return;
        case tipo::Binary:
        case tipo::LongBinary:
            if (col.Adjunto)
                DatosAdjunto(b, v.Bytes);
            else
                v.Bytes.assign(b.begin(), b.end());
            v.Tipo = C::Binario;
            return;
        default:
            // A complex column keeps the key of its values in the hidden table.
            mide(4);
            v.Tipo = C::Compleja;
            v.Entero = Numero<std::int32_t>(b);
            return;
        }
    }

    const ArchivoJet& archivo_;
    const TablaFilas& tabla_;
    TextoPaginaCodigos* codigos_;
    const bool jet3_;
    const std::size_t ancho_;  // of the column count and, in Jet 4, of each place
    std::size_t maxColumnas_ = 0;

    // Where the scan is.
    std::size_t siguientePagina_ = 0;
    std::uint64_t numeroPagina_ = 0;
    std::vector<std::uint8_t> pagina_;
    std::size_t filasPagina_ = 0, siguienteFila_ = 0;
    std::uint64_t leidas_ = 0;
    // The pages of a row moved elsewhere and of a row gone to directly.
    std::vector<std::uint8_t> movida_, aparte_;

    // The current row: where its place is, its bytes and the places of its values.
    std::pair<std::uint64_t, std::size_t> cabecera_{0, 0};
    const std::uint8_t* fila_ = nullptr;
    std::size_t columnas_ = 0;
    std::size_t mascara_ = 0;   // the null mask, from the row's start
    std::size_t finFijas_ = 0;  // where the fixed-size values end
    std::vector<std::size_t> variables_;
    std::vector<std::uint8_t> largo_;  // the last long value read
};

class FilasAccess : public FilasTabla {
public:
    FilasAccess(const ArchivoJet& archivo, PlanFilas plan) : plan_(std::move(plan))
    {
        if (archivo.EsJet3()) {
            try {
                codigos_.emplace(archivo.Cabecera().CodePage);
            } catch (const ValorIlegible& e) {
                throw ErrorDanio(archivo.Ruta(), "su texto " + e.Motivo);
            }
        }
        TextoPaginaCodigos* codigos = codigos_ ? &*codigos_ : nullptr;
        principal_.emplace(archivo, plan_.Tabla, codigos);
        complejas_.reserve(plan_.Complejas.size());
        for (const ValoresComplejos& c : plan_.Complejas) {
            Complejas& k = complejas_.emplace_back(archivo, c.Tabla, codigos);
            k.Indexo();
        }
    }

    std::uint64_t Previstas() const override { return plan_.Tabla.Def.Filas; }

    bool Siguiente(std::vector<Valor>& fila) override
    {
        if (!principal_->Siguiente()) return false;
        const auto& columnas = plan_.Tabla.Columnas;
        fila.resize(columnas.size());
        for (std::size_t c = 0; c < columnas.size(); ++c) {
            principal_->Leo(c, fila[c]);
            if (fila[c].Tipo == Valor::Clase::Compleja) {
                if (columnas[c].Compleja >= complejas_.size())
                    principal_->Danio("la columna " + columnas[c].Nombre + " de " + principal_->Donde() +
                                      " no tiene tabla de valores");
                complejas_[columnas[c].Compleja].Valores(fila[c]);
            }
        }
        return true;
    }

private:
    // The values of one complex column: where each lies in its hidden table,
    // by the key the column's rows keep and then by the value's own number.
    struct Complejas {
        Complejas(const ArchivoJet& archivo, const TablaFilas& tabla, TextoPaginaCodigos* codigos)
            : Tabla(tabla), Lector(archivo, tabla, codigos)
        {
        }

        void Indexo()
        {
            Valor clave, numero;
            while (Lector.Siguiente()) {
                Lector.Leo(0, clave);
                Lector.Leo(1, numero);
                // A value without the key of a row belongs to none.
                if (clave.Tipo == Valor::Clase::Nulo) continue;
                const auto [pagina, fila] = Lector.Lugar();
                Lugares.push_back({clave.Entero, numero.Entero, pagina, fila});
            }
            std::sort(Lugares.begin(), Lugares.end());
        }

        void Valores(Valor& v)
        {
            const std::int64_t clave = v.Entero;
            const auto desde = std::lower_bound(Lugares.begin(), Lugares.end(), std::make_tuple(clave, INT64_MIN, 0, 0),
                                                [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
            for (auto it = desde; it != Lugares.end() && std::get<0>(*it) == clave; ++it) {
                Lector.Voy(std::get<2>(*it), std::get<3>(*it));
                std::vector<Valor>& entrada = v.Filas.emplace_back(Tabla.Columnas.size() - 2);
                for (std::size_t c = 2; c < Tabla.Columnas.size(); ++c) Lector.Leo(c, entrada[c - 2]);
            }
        }

        const TablaFilas& Tabla;
        LectorTabla Lector;
        std::vector<std::tuple<std::int64_t, std::int64_t, std::uint64_t, std::size_t>> Lugares;
    };

    PlanFilas plan_;
    std::optional<TextoPaginaCodigos> codigos_;
    std::optional<LectorTabla> principal_;
    std::vector<Complejas> complejas_;
};

}  // namespace

std::unique_ptr<FilasTabla> LeoFilas(const ArchivoJet& archivo, PlanFilas plan)
{
    return std::make_unique<FilasAccess>(archivo, std::move(plan));
}

}  // namespace tarvilo
