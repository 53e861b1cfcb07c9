#include "access/tipos_jet.h"

#include "model/esquema.h"

namespace tarvilo {

std::optional<std::int16_t> TipoSimple(std::uint8_t tipoJet)
{
    switch (tipoJet) {
    // The twelve classic types and Replication ID: DAO numbers them as the file does.
    case jet::Boolean:
    case jet::Byte:
    case jet::Integer:
    case jet::Long:
    case jet::Currency:
    case jet::Single:
    case jet::Double:
    case jet::DateTime:
    case jet::Binary:
    case jet::Text:
    case jet::LongBinary:
    case jet::Memo:
    case jet::Guid: return tipoJet;
    case jet::Decimal: return tipo::Decimal;
    case jet::LongBinaryFijo: return tipo::LongBinary;
    case jet::BigInt: return tipo::BigInt;
    case jet::DateTimeExt: return tipo::DateTimeExt;
    default: return std::nullopt;
    }
}

std::optional<std::int32_t> TamanoFijo(int tipo)
{
    switch (tipo) {
    case tipo::Boolean: return 0;
    case tipo::Byte: return 1;
    case tipo::Integer: return 2;
    case tipo::Long:
    case tipo::Single: return 4;
    case tipo::Currency:
    case tipo::Double:
    case tipo::DateTime:
    case tipo::BigInt: return 8;
    case tipo::Guid: return 16;
    case tipo::Decimal: return 17;
    // Kept as text: "0000000000000000001:0000000000000:7" and the like.
    case tipo::DateTimeExt: return 42;
    default: return std::nullopt;
    }
}

std::optional<std::int16_t> TipoComplejo(std::span<const std::uint8_t> tipos)
{
    if (tipos.size() == 1) {
        switch (tipos[0]) {
        case jet::Byte: return tipo::ComplexByte;
        case jet::Integer: return tipo::ComplexInteger;
        case jet::Long: return tipo::ComplexLong;
        case jet::Single: return tipo::ComplexSingle;
        case jet::Double: return tipo::ComplexDouble;
        case jet::Guid: return tipo::ComplexGuid;
        case jet::Decimal: return tipo::ComplexDecimal;
        case jet::Text: return tipo::ComplexText;
        default: return std::nullopt;
        }
    }
    int memos = 0, textos = 0, binarios = 0, fechas = 0, largos = 0;
    for (std::uint8_t t : tipos) {
        memos += t == jet::Memo;
        textos += t == jet::Text;
        binarios += t == jet::LongBinary;
        fechas += t == jet::DateTime;
        largos += t == jet::Long;
    }
    if (memos >= 1 && textos >= 2 && binarios >= 1 && fechas >= 1 && largos >= 1) return tipo::Attachment;
    if (memos >= 1 && fechas >= 1) return tipo::VersionHistory;
    return std::nullopt;
}

}  // namespace tarvilo
