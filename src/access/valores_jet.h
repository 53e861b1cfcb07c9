// The values of a row decoded from the bytes the file keeps for them, with
// their exact meaning: nothing goes through text that the file did not keep
// as text. Bytes that cannot be a value of their type throw ValorIlegible,
// which the row reader turns into damage naming table, row and column.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarvilo {

struct ValorIlegible {
    std::string Motivo;  // completes "la columna X de la fila ... ": "no es texto Unicode válido"
};

using Bytes = std::span<const std::uint8_t>;

// Jet 4 text: UTF-16LE, or Jet 4's compressed form (FF FE, then runs of one
// byte per character and of UTF-16 units, switched by a 0 byte), as UTF-8.
void TextoUnicode(Bytes bytes, std::string& texto);

// Jet 3 text, in the code page the file's header names.
class TextoPaginaCodigos {
public:
    // 0 names none and means 1252, as in Jet. ValorIlegible when the system
    // cannot convert that code page.
    explicit TextoPaginaCodigos(std::uint16_t pagina);
    ~TextoPaginaCodigos();
    TextoPaginaCodigos(const TextoPaginaCodigos&) = delete;
    TextoPaginaCodigos& operator=(const TextoPaginaCodigos&) = delete;

    void Convierto(Bytes bytes, std::string& texto);

private:
    void* conversor_;
    bool unByte_;  // one byte per character: Windows keeps the bytes its table leaves out as U+0080 to U+00FF
};

// A Decimal (17 bytes: the sign, then a 96-bit integer in four 32-bit
// words, the most significant first) as exact text with `decimales`
// decimals: "-12.3400".
void TextoDecimal(Bytes bytes, int decimales, std::string& texto);
// A calculated Decimal, which keeps its own scale and a shorter integer.
void TextoDecimalCalculado(Bytes bytes, std::string& texto);

// A Replication ID's 16 bytes in the order in which it prints: the file
// keeps its first three groups little-endian.
void BytesGuid(Bytes bytes, std::vector<std::uint8_t>& guid);

// A Date/Time Extended value ("0000000000000730849:0000000863991234567:7",
// days since 0001-01-01 and 100 ns since midnight) as "2001-12-31 23:59:59.1234567".
void TextoFechaExtendida(Bytes bytes, std::string& texto);

// The result a calculated column keeps inside 20 bytes of its own before
// and 3 after, in the layout of the result's type; a value shorter than
// that wrapping is kept bare. Empty when the stored value is: a NULL.
Bytes ValorCalculado(Bytes bytes);

// The file an attachment holds, as Access keeps it in FileData: a header,
// maybe deflated, that names the file's extension, then the file's bytes.
void DatosAdjunto(Bytes bytes, std::vector<std::uint8_t>& datos);

}  // namespace tarvilo
