// The column types as the file numbers them, and the codes the reader gives
// for them: the model's (DAO's), never the file's own number, which for
// Decimal, Large Number, Date/Time Extended and the complex columns is
// another DAO type's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tarvilo {

namespace jet {
inline constexpr std::uint8_t Boolean = 0x01;
inline constexpr std::uint8_t Byte = 0x02;
inline constexpr std::uint8_t Integer = 0x03;
inline constexpr std::uint8_t Long = 0x04;
inline constexpr std::uint8_t Currency = 0x05;
inline constexpr std::uint8_t Single = 0x06;
inline constexpr std::uint8_t Double = 0x07;
inline constexpr std::uint8_t DateTime = 0x08;
inline constexpr std::uint8_t Binary = 0x09;
inline constexpr std::uint8_t Text = 0x0A;
inline constexpr std::uint8_t LongBinary = 0x0B;
inline constexpr std::uint8_t Memo = 0x0C;
inline constexpr std::uint8_t Guid = 0x0F;
inline constexpr std::uint8_t Decimal = 0x10;
// Access's own long binary of fixed size, in MSysAccessObjects.
inline constexpr std::uint8_t LongBinaryFijo = 0x11;
// Its values live in hidden tables that MSysComplexColumns names.
inline constexpr std::uint8_t Complejo = 0x12;
inline constexpr std::uint8_t BigInt = 0x13;
inline constexpr std::uint8_t DateTimeExt = 0x14;
}  // namespace jet

// The model's code for a column of file type `tipoJet` that is not complex;
// none when Access has no such type (or it is 0x12, which only the hidden
// tables resolve).
std::optional<std::int16_t> TipoSimple(std::uint8_t tipoJet);

// The size of a field of fixed size, as a plain column of that type keeps it
// (the model's code; Boolean 0, its value being a bit of the row); none for
// Text, Memo, Binary and long binary, whose size is their own.
std::optional<std::int32_t> TamanoFijo(int tipo);

// The model's code for a complex column whose type table (MSysComplexType_...,
// shared by the columns of that kind) has columns of file types `tipos`:
// one column of a simple type is a multi-value column of values of that type;
// an attachment keeps its file's URL (Memo), name and type (Text), data (long
// binary), time stamp (Date/Time) and flags (Long); a version history keeps a
// Memo and a Date/Time. None for any other table.
std::optional<std::int16_t> TipoComplejo(std::span<const std::uint8_t> tipos);

// What a calculated value adds to the size of its result: the stored value
// starts with 20 bytes of its own and ends with 3.
inline constexpr std::int32_t ExtraCalculado = 23;

}  // namespace tarvilo
