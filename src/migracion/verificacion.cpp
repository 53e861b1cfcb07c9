/*
 * Checks that a table arrived by comparing the rows one reader gives with the rows another reads
 * back from the target. Both sides are first streamed into order-free fingerprints (row count, sum
 * and XOR of row hashes), and equal fingerprints end the check. Only on a mismatch are the source
 * rows indexed by key form with occurrence counts. The target rows are then matched against that
 * index, and readers are called again to describe the first difference found.
 */
#include "migracion/verificacion.h"

#include "destinos/valores_destino.h"
#include "generator/escritores/valores.h"

#include <unordered_map>

namespace tarvilo::migracion {

namespace {

// Spreads every input bit over the whole word with shift-XORs and multiplications, so row hashes
// that differ in a few bits still change the sum and XOR widely.
std::uint64_t Mezclo(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

// A value as a message shows it; binary data by its first bytes.
std::string Muestro(const Valor& v)
{
    if (v.Tipo != Valor::Clase::Binario) return Mostrado(v);
    static constexpr char H[] = "0123456789ABCDEF";
    std::string s = "0x";
    for (std::size_t k = 0; k < v.Bytes.size() && k < 16; ++k) {
        s += H[v.Bytes[k] >> 4];
        s += H[v.Bytes[k] & 15];
    }
    if (v.Bytes.size() > 16) s += "...";
    return s + " (" + std::to_string(v.Bytes.size()) + " bytes)";
}

// Each column's compared form is followed by the 0x1f separator, so values ("a","bc") and
// ("ab","c") give different keys; a column past the row's end counts as an empty Valor.
std::string Forma(const std::vector<Valor>& fila, const std::vector<std::size_t>& columnas)
{
    std::string s;
    for (std::size_t k : columnas) {
        s += destinos::FormaComparable(k < fila.size() ? fila[k] : Valor{});
        s += '\x1f';
    }
    return s;
}

// The row as a message names it: "ID = 7" by its key, or its values where
// the table has none.
std::string Nombrada(const TablaViva& t, const std::vector<Valor>& fila, const std::vector<std::size_t>& clave)
{
    // With a key each part reads "Name = value"; without one only the values are listed, wrapped
    // in parentheses.
    std::string s;
    for (std::size_t k : clave) {
        if (!s.empty()) s += ", ";
        if (!t.Clave.empty()) s += t.Columnas[k].Nombre + " = ";
        s += k < fila.size() ? Muestro(fila[k]) : "NULL";
    }
    return t.Clave.empty() ? "(" + s + ")" : s;
}

// The columns a row is found by: its key, or all of them.
std::vector<std::size_t> ColumnasClave(const TablaViva& t)
{
    // Without a key every column identifies the row, so identical rows share one key and are told
    // apart only by the Veces count in Comparo.
    if (!t.Clave.empty()) return t.Clave;
    std::vector<std::size_t> todas(t.Columnas.size());
    for (std::size_t k = 0; k < todas.size(); ++k) todas[k] = k;
    return todas;
}

// The hash of the source row stored under a key and how many source rows have that key.
struct Vista {
    std::uint64_t Hash = 0;
    std::uint32_t Veces = 0;
};

// The row of that key, read from the start of `lector`; false when none.
bool Busco(const LectorFilas& lector, const std::vector<std::size_t>& clave, const std::string& buscada,
           std::vector<Valor>& fila)
{
    // Each call to the reader starts a fresh read, so every search scans from the first row.
    const auto filas = lector();
    while (filas->Siguiente(fila))
        if (Forma(fila, clave) == buscada) return true;
    return false;
}

}  // namespace

std::uint64_t HashFila(const std::vector<Valor>& fila)
{
    // Values are folded in order, so the same values in another column order hash differently; an
    // empty row keeps the seed.
    std::uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (const Valor& v : fila) h = Mezclo(h ^ std::hash<std::string>{}(destinos::FormaComparable(v)));
    return h;
}

void Huella::Agrego(const std::vector<Valor>& fila)
{
    const std::uint64_t h = HashFila(fila);
    // Sum and XOR are both independent of row order; the XOR side mixes h again with an offset so
    // the two aggregates do not track each other.
    ++filas_;
    suma_ += h;
    xor_ ^= Mezclo(h + 0x632BE59BD9B4E019ULL);
}

Comprobacion Comparo(const TablaViva& tabla, const LectorFilas& fuente, const LectorFilas& destino)
{
    Comprobacion r;
    Huella dada, hallada;
    std::vector<Valor> fila;
    // Both readers are walked once; r.Filas is the target's count even when the check passes.
    for (auto f = fuente(); f->Siguiente(fila);) dada.Agrego(fila);
    for (auto f = destino(); f->Siguiente(fila);) hallada.Agrego(fila);
    r.Filas = hallada.Filas();
    if (dada == hallada) return r;

    // Each row given, by its key, then each row held found there.
    const std::vector<std::size_t> clave = ColumnasClave(tabla);
    std::unordered_map<std::string, Vista> dadas;
    for (auto f = fuente(); f->Siguiente(fila);) {
        Vista& v = dadas[Forma(fila, clave)];
        v.Hash = HashFila(fila);
        ++v.Veces;
    }
    std::string distinta;
    const auto Anoto = [&](std::string texto) {
        ++r.Distintas;
        if (r.Primera.empty()) r.Primera = std::move(texto);
    };
    // A key not in the index is a row left over. A known key with another hash is a differing row,
    // and its key is kept for detail only while nothing has been named yet. Each match uses up one
    // occurrence, so with key 7 twice in Access and three times on the target, the third is left
    // over.
    for (auto f = destino(); f->Siguiente(fila);) {
        const std::string k = Forma(fila, clave);
        const auto v = dadas.find(k);
        if (v == dadas.end()) {
            Anoto("sobra en el destino la fila " + Nombrada(tabla, fila, clave));
            continue;
        }
        if (v->second.Hash != HashFila(fila)) {
            ++r.Distintas;
            if (r.Primera.empty() && distinta.empty()) distinta = k;
        }
        if (--v->second.Veces == 0) dadas.erase(v);
    }
    // Rereads both sides for that key and names the first column whose compared forms differ.
    if (!distinta.empty()) {
        std::vector<Valor> dadaFila, halladaFila;
        Busco(fuente, clave, distinta, dadaFila);
        Busco(destino, clave, distinta, halladaFila);
        for (std::size_t k = 0; k < tabla.Columnas.size() && r.Primera.empty(); ++k) {
            const Valor& a = k < dadaFila.size() ? dadaFila[k] : Valor{};
            const Valor& b = k < halladaFila.size() ? halladaFila[k] : Valor{};
            if (destinos::FormaComparable(a) == destinos::FormaComparable(b)) continue;
            r.Primera = "la fila " + Nombrada(tabla, dadaFila, clave) + " difiere en la columna " +
                        tabla.Columnas[k].Nombre + ": en Access " + Muestro(a) + ", en el destino " + Muestro(b);
        }
    }
    // What remains in the index are source rows never matched, counted once per remaining
    // occurrence; the source is reread to name one only when nothing was named before.
    for (const auto& [k, v] : dadas) {
        r.Distintas += v.Veces;
        if (!r.Primera.empty()) continue;
        std::vector<Valor> falta;
        Busco(fuente, clave, k, falta);
        r.Primera = "falta en el destino la fila " + Nombrada(tabla, falta, clave);
    }
    return r;
}

}  // namespace tarvilo::migracion
