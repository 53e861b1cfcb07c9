/*
 * Turns an Access expression into SQL for one engine in two passes. `Lector` cuts the text into
 * tokens and parses them by recursive descent, following Access's operator precedence, into a
 * `Nodo` tree. `Impresor` then walks that tree and fills in the templates of the dialect's
 * `SintaxisExpresion`, carrying with each printed piece how tightly it binds, what kind of value
 * it is, whether it is a condition, and whether it can be Null. Both passes keep only the first
 * reason for failing, and after that they produce empty results. The entry points return either
 * the text or that reason, never both.
 */
#include "generator/expresiones/expresiones.h"
#include "generator/motores/registro.h"
#include "generator/escritores/valores.h"

#include "model/esquema.h"
#include "model/texto.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <span>

namespace tarvilo {

namespace {

// ---------------------------------------------------------------- reading

bool Igual(std::string_view a, std::string_view b)
{
    // Compares byte by byte with `tolower`, so only the case of single-byte letters is ignored.
    // Texts of different lengths are never equal.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Any byte from 0x80 up counts as a letter, so every byte of a multi-byte UTF-8 character stays
// inside one name token.
bool EsLetra(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
bool EsDigito(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Bytes of the UTF-8 character that starts at s[i] (one for a stray byte).
std::size_t LargoCaracter(std::string_view s, std::size_t i)
{
    // The lead byte decides the length (0xF0 and up gives 4, 0xE0 gives 3, 0xC0 gives 2). The
    // length is clipped to the bytes that remain. If any following byte is not of the form
    // 10xxxxxx, the result falls back to 1, so the next byte starts a new character.
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    n = std::min(n, s.size() - i);
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// The code point of one character as LargoCaracter cuts it, to order the bounds of a range.
unsigned Punto(std::string_view c)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(c[k])); };
    switch (c.size()) {
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    case 4: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    default: return b(0);
    }
}

bool EsLogica(Operador op)
{
    return op == Operador::No || op == Operador::Y || op == Operador::O || op == Operador::OExclusivo ||
           op == Operador::Equivale || op == Operador::Implica;
}
// Depends on `Operador` listing its comparisons first, ending at `MayorIgual`. An operator added
// to the enum before that point would count as a comparison.
bool EsComparacion(Operador op) { return op <= Operador::MayorIgual; }

enum class Ficha : std::uint8_t { Fin, Numero, Cadena, Fecha, Nombre, Corchete, Simbolo };

// One token with its text. A failed token is the default `Fin` with empty text.
struct Token {
    Ficha Tipo = Ficha::Fin;
    std::string Texto;
};

// Access keeps a date literal in US order, m/d/y, with an optional time;
// it also reads y-m-d. Two-digit years fall in 1930-2029.
std::optional<std::string> LeoFecha(std::string_view t, bool& conHora)
{
    // Works on the trimmed text and returns "YYYY-MM-DD HH:MM:SS", always 19 characters, which
    // `Impresor::Fecha` cuts at fixed places. Without a date part the day is 1899-12-30. Trace of
    // "1/2/29 3:05 PM": the first part has one digit, so the order is m/d/y, 29 becomes 2029 and 3
    // PM becomes 15, giving "2029-01-02 15:05:00".
    t = Recortar(t);
    int partes[3] = {0, 0, 0};
    int cifrasPrimera = 0;
    std::size_t i = 0;
    const auto numero = [&](int& n, int* cifras = nullptr) {
        const std::size_t ini = i;
        n = 0;
        while (i < t.size() && EsDigito(t[i]) && i - ini < 5) n = n * 10 + (t[i++] - '0');
        if (cifras) *cifras = static_cast<int>(i - ini);
        return i > ini;
    };
    int anio = 1899, mes = 12, dia = 30;
    // Any '/' or '-' means the text begins with a date. Without one, the whole text must be a
    // time.
    const bool conFecha = t.find_first_of("/-") != std::string_view::npos;
    if (conFecha) {
        char sep = 0;
        for (int k = 0; k < 3; ++k) {
            if (!numero(partes[k], k == 0 ? &cifrasPrimera : nullptr)) return std::nullopt;
            if (k == 2) break;
            // Both separators must be the same character, so "1/2-2020" is refused.
            if (i >= t.size() || (t[i] != '/' && t[i] != '-') || (sep && t[i] != sep)) return std::nullopt;
            sep = t[i++];
        }
        // Only a first part of exactly four digits makes the order y-m-d. A three-digit first part
        // is still read as the month.
        if (cifrasPrimera == 4) {
            anio = partes[0], mes = partes[1], dia = partes[2];
        } else {
            mes = partes[0], dia = partes[1], anio = partes[2];
            // The two-digit window: 29 becomes 2029, and 30 becomes 1930.
            if (anio < 30) anio += 2000;
            else if (anio < 100) anio += 1900;
        }
        while (i < t.size() && t[i] == ' ') ++i;
    }
    int hora = 0, minuto = 0, segundo = 0;
    // Whatever remains after the date and its spaces must be a time.
    conHora = i < t.size();
    if (conHora) {
        if (!numero(hora) || i >= t.size() || t[i++] != ':' || !numero(minuto)) return std::nullopt;
        // The comma operator steps past the second ':' and then reads the seconds. A ':' with no
        // digits after it makes the whole date fail.
        if (i < t.size() && t[i] == ':' && (++i, !numero(segundo))) return std::nullopt;
        while (i < t.size() && t[i] == ' ') ++i;
        const std::string_view resto = t.substr(i);
        if (Igual(resto, "PM") || Igual(resto, "AM")) {
            if (hora < 1 || hora > 12) return std::nullopt;
            // Maps the 12-hour clock onto 0 to 23: 12 AM gives 0, 12 PM gives 12, 1 PM gives 13.
            // Hours outside 1 to 12 are refused when AM or PM follows.
            hora = hora % 12 + (Igual(resto, "PM") ? 12 : 0);
        } else if (!resto.empty()) {
            return std::nullopt;
        }
        if (hora > 23 || minuto > 59 || segundo > 59) return std::nullopt;
    }
    // February has 29 days in this table, and the leap-year test below rules out 29 February in
    // other years. A year under 100 can only come from a four-digit part such as "0099", which is
    // refused.
    static constexpr int Dias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
    if (anio < 100 || anio > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > Dias[mes - 1] ||
        (mes == 2 && dia == 29 && !bisiesto))
        return std::nullopt;
    char s[64];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d:%02d", anio, mes, dia, hora, minuto, segundo);
    return std::string(s);
}

// A parser for a single use over a `string_view`; the text must outlive `Leo`. `actual_` holds the
// one token of lookahead. Every grammar method expects it loaded and leaves the next unread token
// in it.
class Lector {
public:
    // `reglaDeColumna` lets the expression start with an operator and leave its column implied, as
    // a validation rule does.
    Lector(std::string_view texto, bool reglaDeColumna) : texto_(texto), reglaDeColumna_(reglaDeColumna) {}

    ExpresionLeida Leo()
    {
        // The order matters. The first token is loaded, the whole expression is parsed, leftover
        // tokens are rejected, and only then is the implied column added.
        if (Recortar(texto_).empty()) return {std::nullopt, "la expresión está vacía"};
        Avanzo();
        Nodo n = Expresion();
        if (motivo_.empty() && actual_.Tipo != Ficha::Fin) Fallo("sobra «" + actual_.Texto + "» al final");
        if (motivo_.empty() && reglaDeColumna_) n = Implicito(std::move(n));
        if (!motivo_.empty()) return {std::nullopt, motivo_};
        return {std::move(n), ""};
    }

private:
    // ----- tokens
    void Avanzo()
    {
        // Once a failure has been recorded, every token reads as `Fin`. Loops that wait for an
        // operator then stop, and the recursion unwinds without reading further.
        if (!motivo_.empty()) {
            actual_ = {};
            return;
        }
        actual_ = Siguiente();
    }

    // A name in brackets or a date between #: its text up to `cierre`.
    Token Delimitado(Ficha tipo, char cierre, const char* falta)
    {
        // There is no escaping inside brackets or `#…#`: the first closing character ends the
        // token. A missing close records the reason and gives an empty token.
        const auto fin = texto_.find(cierre, pos_ + 1);
        if (fin == std::string_view::npos) return Fallo(falta), Token{};
        Token t{tipo, std::string(texto_.substr(pos_ + 1, fin - pos_ - 1))};
        pos_ = fin + 1;
        return t;
    }

    Token Siguiente()
    {
        while (pos_ < texto_.size() && std::isspace(static_cast<unsigned char>(texto_[pos_]))) ++pos_;
        // Records where each token starts, so that `Subconsulta` can take the raw text from the
        // SELECT keyword on.
        inicioActual_ = pos_;
        if (pos_ >= texto_.size()) return {};
        const char c = texto_[pos_];
        if (c == '"' || c == '\'') return Cadena(c);
        if (c == '[') return Delimitado(Ficha::Corchete, ']', "falta el corchete que cierra un nombre");
        if (c == '#') return Delimitado(Ficha::Fecha, '#', "falta el # que cierra una fecha");
        // A '.' right after a name or a bracketed name is the qualifier of a field reference, not
        // the start of a number such as `.5`.
        const bool tras = actual_.Tipo == Ficha::Nombre || actual_.Tipo == Ficha::Corchete;
        if (EsDigito(c) || (c == '.' && !tras && pos_ + 1 < texto_.size() && EsDigito(texto_[pos_ + 1])))
            return Numero();
        if (EsLetra(c)) {
            const std::size_t ini = pos_;
            while (pos_ < texto_.size() && (EsLetra(texto_[pos_]) || EsDigito(texto_[pos_]))) ++pos_;
            // The '$' stays part of the name; `Impresor::Llamada` removes it before it looks the
            // function up.
            if (pos_ < texto_.size() && texto_[pos_] == '$') ++pos_;  // Left$ and its kin
            return {Ficha::Nombre, std::string(texto_.substr(ini, pos_ - ini))};
        }
        // The two-character operators are tried first, so that "<=" does not split into "<" and
        // "=".
        for (std::string_view doble : {"<=", ">=", "<>"})
            if (texto_.substr(pos_, 2) == doble) {
                pos_ += 2;
                return {Ficha::Simbolo, std::string(doble)};
            }
        if (std::string_view("=<>+-*/\\^&(),!.").find(c) != std::string_view::npos) {
            ++pos_;
            return {Ficha::Simbolo, std::string(1, c)};
        }
        // The unexpected character is quoted whole, with all of its UTF-8 bytes.
        Fallo("carácter inesperado «" + std::string(texto_.substr(pos_, LargoCaracter(texto_, pos_))) + "»");
        return {};
    }

    Token Cadena(char comilla)
    {
        std::string s;
        // Either kind of quote opens a text, and the same quote closes it. A doubled quote stands
        // for one, so 'it''s' reads as it's.
        for (std::size_t i = pos_ + 1; i < texto_.size(); ++i) {
            if (texto_[i] != comilla) {
                s += texto_[i];
                continue;
            }
            if (i + 1 < texto_.size() && texto_[i + 1] == comilla) {
                s += comilla;
                ++i;
                continue;
            }
            pos_ = i + 1;
            return {Ficha::Cadena, std::move(s)};
        }
        Fallo("falta la comilla que cierra un texto");
        return {};
    }

    Token Numero()
    {
        const std::size_t ini = pos_;
        while (pos_ < texto_.size() && EsDigito(texto_[pos_])) ++pos_;
        if (pos_ < texto_.size() && texto_[pos_] == '.')
            for (++pos_; pos_ < texto_.size() && EsDigito(texto_[pos_]);) ++pos_;
        // An exponent is taken only when digits follow it. Otherwise the 'E' is left in place, and
        // the check below rejects it, so "1e" fails as badly written.
        if (pos_ < texto_.size() && (texto_[pos_] == 'E' || texto_[pos_] == 'e')) {
            std::size_t p = pos_ + 1;
            if (p < texto_.size() && (texto_[p] == '+' || texto_[p] == '-')) ++p;
            if (p < texto_.size() && EsDigito(texto_[p])) {
                while (p < texto_.size() && EsDigito(texto_[p])) ++p;
                pos_ = p;
            }
        }
        // A letter right after the digits, as in "12abc", makes the number badly written. The
        // message quotes everything up to and including that letter.
        if (pos_ < texto_.size() && EsLetra(texto_[pos_]))
            Fallo("número mal escrito: «" + std::string(texto_.substr(ini, pos_ - ini + 1)) + "»");
        std::string n(texto_.substr(ini, pos_ - ini));
        // A leading point gets a zero, so ".5" is kept as "0.5".
        if (n.front() == '.') n.insert(n.begin(), '0');
        return {Ficha::Numero, std::move(n)};
    }

    // `Es` compares a symbol exactly. `EsPalabra` matches a name without regard to case. The
    // `Tomo…` forms also consume the token when it matches.
    bool Es(std::string_view simbolo) const { return actual_.Tipo == Ficha::Simbolo && actual_.Texto == simbolo; }
    bool EsPalabra(std::string_view palabra) const
    {
        return actual_.Tipo == Ficha::Nombre && Igual(actual_.Texto, palabra);
    }
    bool Tomo(std::string_view simbolo)
    {
        if (!Es(simbolo)) return false;
        Avanzo();
        return true;
    }
    bool TomoPalabra(std::string_view palabra)
    {
        if (!EsPalabra(palabra)) return false;
        Avanzo();
        return true;
    }

    // The first reason wins. Later failures, which usually follow from the first, are dropped.
    void Fallo(std::string motivo)
    {
        if (motivo_.empty()) motivo_ = std::move(motivo);
    }

    // ----- nodes
    Nodo Hago(TipoNodo tipo, std::vector<Nodo> hijos, Operador op = Operador::Igual)
    {
        // A node's depth is one more than the depth of its deepest child. Beyond
        // `ProfundidadMaxima` the node is replaced by an empty one and the parse fails.
        Nodo n;
        n.Tipo = tipo;
        n.Op = op;
        for (const Nodo& h : hijos) n.Profundidad = std::max(n.Profundidad, h.Profundidad + 1);
        if (n.Profundidad > ProfundidadMaxima) {
            Fallo("la expresión anida demasiado");
            return {};
        }
        n.Hijos = std::move(hijos);
        return n;
    }
    Nodo Operacion(Operador op, Nodo a, Nodo b)
    {
        std::vector<Nodo> h;
        h.push_back(std::move(a));
        h.push_back(std::move(b));
        return Hago(TipoNodo::Operacion, std::move(h), op);
    }
    Nodo Unaria(Operador op, Nodo a)
    {
        std::vector<Nodo> h;
        h.push_back(std::move(a));
        return Hago(TipoNodo::Operacion, std::move(h), op);
    }

    // Each nesting (a parenthesis, a call, a sign or a Not) counts against the
    // same bound as the tree, so that no input runs the stack out.
    struct Nivel {
        Lector& l;
        explicit Nivel(Lector& lector) : l(lector)
        {
            if (++l.nivel_ > ProfundidadMaxima) l.Fallo("la expresión anida demasiado");
        }
        ~Nivel() { --l.nivel_; }
        Nivel(const Nivel&) = delete;
        Nivel& operator=(const Nivel&) = delete;
    };

    // ----- grammar, from the loosest operator to the tightest, as Access binds them
    Nodo Expresion() { return Logica(0); }

    // The table runs from the loosest operator to the tightest, and `k` picks the level. Past the
    // last level, parsing moves on to Not. The loop makes each level associate to the left: "a Or
    // b Or c" becomes ((a Or b) Or c).
    Nodo Logica(int k)
    {
        static constexpr std::array<std::pair<std::string_view, Operador>, 5> Niveles{{
            {"Imp", Operador::Implica}, {"Eqv", Operador::Equivale}, {"Xor", Operador::OExclusivo},
            {"Or", Operador::O}, {"And", Operador::Y},
        }};
        if (k == static_cast<int>(Niveles.size())) return Negacion();
        Nodo a = Logica(k + 1);
        while (motivo_.empty() && TomoPalabra(Niveles[k].first)) a = Operacion(Niveles[k].second, std::move(a), Logica(k + 1));
        return a;
    }

    // Not binds more loosely than the comparisons, so "Not a = b" is Not (a = b). A repeated Not
    // recurses through this guarded method.
    Nodo Negacion()
    {
        Nivel nivel(*this);
        if (!motivo_.empty()) return {};
        if (TomoPalabra("Not")) return Unaria(Operador::No, Negacion());
        return Comparacion();
    }

    // In a column rule, an expression such as ">0" starts with one of these. The implied column
    // then becomes its left side.
    bool EmpiezaComparacion() const
    {
        for (std::string_view s : {"=", "<>", "<", "<=", ">", ">="})
            if (Es(s)) return true;
        return EsPalabra("Between") || EsPalabra("In") || EsPalabra("Like") || EsPalabra("Is");
    }

    Nodo Comparacion()
    {
        Nodo a;
        if (EmpiezaComparacion()) {
            if (!reglaDeColumna_) {
                Fallo("falta el valor a la izquierda de «" + actual_.Texto + "»");
                return {};
            }
            // The left side is a `Columna` node, which the printer replaces with the rule's
            // column.
            a.Tipo = TipoNodo::Columna;
        } else {
            a = Concatenacion();
        }
        static constexpr std::array<std::pair<std::string_view, Operador>, 6> Comparaciones{{
            {"=", Operador::Igual}, {"<>", Operador::Distinto}, {"<", Operador::Menor},
            {"<=", Operador::MenorIgual}, {">", Operador::Mayor}, {">=", Operador::MayorIgual},
        }};
        // The loop chains comparisons from the left: "a = b = c" becomes ((a = b) = c). Is,
        // Between, In and Like take part in the same chain.
        while (motivo_.empty()) {
            bool hecho = false;
            for (const auto& [s, op] : Comparaciones)
                if (Tomo(s)) {
                    a = Operacion(op, std::move(a), Concatenacion());
                    hecho = true;
                    break;
                }
            if (hecho) continue;
            if (TomoPalabra("Is")) {
                const bool no = TomoPalabra("Not");
                if (!TomoPalabra("Null")) Fallo("Is sin Null");
                std::vector<Nodo> h;
                h.push_back(std::move(a));
                a = Hago(TipoNodo::EsNulo, std::move(h));
                a.Negado = no;
                continue;
            }
            // Not belongs here only before Between, In or Like. Otherwise the position and the
            // token are restored, and the Not is left to whoever reads on. At the end of the text,
            // `Leo` then reports it as left over.
            const bool no = EsPalabra("Not");
            if (no) {
                // "x Not Like y": Not belongs to the comparison that follows.
                const std::size_t pos = pos_;
                const Token guardado = actual_;
                Avanzo();
                if (!EsPalabra("Between") && !EsPalabra("In") && !EsPalabra("Like")) {
                    pos_ = pos;
                    actual_ = guardado;
                    break;
                }
            }
            // Both bounds are concatenation-level expressions, so the And that separates them is
            // taken here and never read as the logical And.
            if (TomoPalabra("Between")) {
                std::vector<Nodo> h;
                h.push_back(std::move(a));
                h.push_back(Concatenacion());
                if (!TomoPalabra("And")) Fallo("Between sin su And");
                h.push_back(Concatenacion());
                a = Hago(TipoNodo::Entre, std::move(h));
            } else if (TomoPalabra("In")) {
                std::vector<Nodo> h;
                h.push_back(std::move(a));
                if (!Tomo("(")) Fallo("In sin su lista entre paréntesis");
                // When the list is a SELECT, its raw text becomes one child, and the printer hands
                // that text to the query's context.
                if (EsPalabra("SELECT")) {
                    h.push_back(Subconsulta());
                } else {
                    do h.push_back(Expresion());
                    while (motivo_.empty() && Tomo(","));
                    if (!Tomo(")")) Fallo("falta el paréntesis que cierra la lista de In");
                }
                a = Hago(TipoNodo::EnLista, std::move(h));
            } else if (TomoPalabra("Like")) {
                std::vector<Nodo> h;
                h.push_back(std::move(a));
                h.push_back(Concatenacion());
                a = Hago(TipoNodo::Como, std::move(h));
            } else {
                break;
            }
            // The Not read earlier applies to the Between, In or Like node that was just built.
            a.Negado = no;
        }
        return a;
    }

    // A chain of operators of one level of Access's precedence, left to right.
    template <typename Siguiente>
    Nodo Serie(Siguiente siguiente, std::initializer_list<std::pair<std::string_view, Operador>> ops, bool palabras)
    {
        // Associates to the left: each operator found takes the result so far as its left operand.
        // `palabras` is set when the operators are words, as Mod is, and not symbols.
        Nodo a = siguiente();
        while (motivo_.empty()) {
            bool hecho = false;
            for (const auto& [s, op] : ops)
                if (palabras ? TomoPalabra(s) : Tomo(s)) {
                    a = Operacion(op, std::move(a), siguiente());
                    hecho = true;
                    break;
                }
            if (!hecho) break;
        }
        return a;
    }

    Nodo Concatenacion()
    {
        // From here down each level binds tighter: & , then + and -, Mod, \, then * and /. So "a &
        // b + c" parses as a & (b + c).
        return Serie([&] { return Aditiva(); }, {{"&", Operador::Concatena}}, false);
    }
    Nodo Aditiva()
    {
        return Serie([&] { return Modular(); }, {{"+", Operador::Suma}, {"-", Operador::Resta}}, false);
    }
    Nodo Modular() { return Serie([&] { return Entera(); }, {{"Mod", Operador::Modulo}}, true); }
    Nodo Entera() { return Serie([&] { return Multiplicativa(); }, {{"\\", Operador::Cociente}}, false); }
    Nodo Multiplicativa()
    {
        return Serie([&] { return Signo(); }, {{"*", Operador::Producto}, {"/", Operador::Division}}, false);
    }

    // Access raises before it negates: -2^2 is -4.
    Nodo Signo()
    {
        Nivel nivel(*this);
        if (!motivo_.empty()) return {};
        // A sign wraps the whole of the following `Signo`, and ^ is taken below it. So "-2^2" is
        // Negativo(Potencia(2, 2)). The loop makes powers associate to the left: 2^3^2 is (2^3)^2.
        if (Tomo("-")) return Unaria(Operador::Negativo, Signo());
        if (Tomo("+")) return Signo();
        Nodo a = Primario();
        while (motivo_.empty() && Tomo("^")) a = Operacion(Operador::Potencia, std::move(a), Exponente());
        return a;
    }
    // An exponent may carry its own signs, as in 2^-3, but its operand is a single primary.
    Nodo Exponente()
    {
        Nivel nivel(*this);
        if (!motivo_.empty()) return {};
        if (Tomo("-")) return Unaria(Operador::Negativo, Exponente());
        if (Tomo("+")) return Exponente();
        return Primario();
    }

    Nodo Primario()
    {
        Nivel nivel(*this);
        if (!motivo_.empty()) return {};
        Nodo n;
        // A copy of the current token, because `Avanzo` replaces `actual_` before the token's text
        // is used.
        const Token t = actual_;
        switch (t.Tipo) {
        case Ficha::Fin: Fallo("falta un valor al final"); return {};
        case Ficha::Numero:
            n.Tipo = TipoNodo::Numero;
            n.Texto = t.Texto;
            Avanzo();
            return n;
        case Ficha::Cadena:
            n.Tipo = TipoNodo::Cadena;
            n.Texto = t.Texto;
            Avanzo();
            return n;
        case Ficha::Fecha:
            if (auto f = LeoFecha(t.Texto, n.ConHora)) {
                n.Tipo = TipoNodo::Fecha;
                n.Texto = *f;
                Avanzo();
                return n;
            }
            Fallo("fecha no reconocida: #" + t.Texto + "#");
            return {};
        // A bracketed name is always a field, never a function call, even when "(" follows.
        case Ficha::Corchete: Avanzo(); return Campo(t.Texto);
        case Ficha::Simbolo:
            if (Tomo("(")) {
                if (EsPalabra("SELECT")) return Subconsulta();
                n = Expresion();
                if (!Tomo(")")) Fallo("falta un paréntesis de cierre");
                return n;
            }
            Fallo("falta un valor antes de «" + t.Texto + "»");
            return {};
        case Ficha::Nombre: break;
        }
        // Yes, True and On read as true; No, False and Off read as a negated `Logico`. All are
        // matched without regard to case.
        for (std::string_view si : {"Yes", "True", "On"})
            if (Igual(t.Texto, si)) {
                Avanzo();
                n.Tipo = TipoNodo::Logico;
                return n;
            }
        for (std::string_view no : {"No", "False", "Off"})
            if (Igual(t.Texto, no)) {
                Avanzo();
                n.Tipo = TipoNodo::Logico;
                n.Negado = true;
                return n;
            }
        if (Igual(t.Texto, "Null")) {
            Avanzo();
            return n;
        }
        // Operator words cannot stand as a value. This gives a clear message for inputs such as
        // "And 1".
        for (std::string_view p : {"And", "Or", "Not", "Xor", "Eqv", "Imp", "Mod", "Like", "Is", "Between", "In"})
            if (Igual(t.Texto, p)) {
                Fallo("falta un valor antes de «" + t.Texto + "»");
                return {};
            }
        Avanzo();
        // A bare name with no "(" after it is a field reference. With "(", it is a call whose
        // arguments are whole expressions.
        if (!Tomo("(")) return Campo(t.Texto);
        std::vector<Nodo> argumentos;
        if (EsPalabra("SELECT")) {
            argumentos.push_back(Subconsulta());
        } else if (Es("*")) {
            // Count(*): every row.
            Avanzo();
            Nodo todos;
            todos.Tipo = TipoNodo::Campo;
            todos.Texto = "*";
            argumentos.push_back(std::move(todos));
            if (!Tomo(")")) Fallo("falta el paréntesis que cierra los argumentos de " + t.Texto);
        } else if (!Tomo(")")) {
            do argumentos.push_back(Expresion());
            while (motivo_.empty() && Tomo(","));
            if (!Tomo(")")) Fallo("falta el paréntesis que cierra los argumentos de " + t.Texto);
        }
        // The call node's depth is checked too; a failure here leaves an empty node, and `n.Texto`
        // is then set on that.
        n = Hago(TipoNodo::Llamada, std::move(argumentos));
        n.Texto = t.Texto;
        return n;
    }

    // A SELECT within parentheses, whose "(" is already taken: its text up
    // to the parenthesis that closes it, which is taken too. The query
    // writer reads it; quotes and brackets may hold parentheses.
    Nodo Subconsulta()
    {
        // Starts at the SELECT token with one parenthesis already open. The first unmatched ')'
        // ends the subquery; brackets and quotes are skipped. The text is stored trimmed, and
        // reading goes on after the ')'.
        const std::size_t i = CierreParentesis(texto_, inicioActual_, 1);
        if (i == std::string_view::npos) {
            Fallo("falta el paréntesis que cierra una subconsulta");
            return {};
        }
        Nodo n;
        n.Tipo = TipoNodo::Subconsulta;
        n.Texto = std::string(Recortar(texto_.substr(inicioActual_, i - inicioActual_)));
        pos_ = i + 1;
        Avanzo();
        return n;
    }

    // [Tabla]![Campo] and [Tabla].[Campo] name the table too; [Tabla].*
    // every field of it.
    Nodo Campo(std::string nombre)
    {
        // Example: [Pedidos]![Total] gives Tabla "Pedidos" and Texto "Total". After the qualifier,
        // a name, a bracketed name or "*" is accepted.
        Nodo n;
        n.Tipo = TipoNodo::Campo;
        n.Texto = std::move(nombre);
        if (Es("!") || Es(".")) {
            Avanzo();
            if (actual_.Tipo != Ficha::Corchete && actual_.Tipo != Ficha::Nombre && !Es("*")) {
                Fallo("falta el campo tras «" + n.Texto + "»");
                return {};
            }
            n.Tabla = std::move(n.Texto);
            n.Texto = actual_.Texto;
            Avanzo();
        }
        return n;
    }

    // ----- the column a column rule leaves implicit
    static bool EsCondicion(const Nodo& n)
    {
        // Nodes that already give true or false. The `IsNull` call counts as one even though it is
        // a function.
        switch (n.Tipo) {
        case TipoNodo::Operacion: return EsComparacion(n.Op) || EsLogica(n.Op);
        case TipoNodo::Entre:
        case TipoNodo::EnLista:
        case TipoNodo::Como:
        case TipoNodo::EsNulo: return true;
        case TipoNodo::Llamada: return Igual(n.Texto, "IsNull");
        default: return false;
        }
    }

    // As in a query's criteria, a bare value means the column equals it, and
    // Null that the column is Null.
    Nodo Implicito(Nodo n)
    {
        // Goes down through the logical operators only. Each child that is not a condition becomes
        // Columna = child, so the rule "1 Or 2" becomes (Columna = 1) Or (Columna = 2), and "Not
        // 5" becomes Not (Columna = 5).
        if (n.Tipo == TipoNodo::Operacion && EsLogica(n.Op)) {
            for (Nodo& h : n.Hijos) h = Implicito(std::move(h));
            // Wrapping the children makes them deeper, so this node's depth is worked out again
            // from its new children and checked against the same bound.
            n.Profundidad = 1;
            for (const Nodo& h : n.Hijos) n.Profundidad = std::max(n.Profundidad, h.Profundidad + 1);
            if (n.Profundidad > ProfundidadMaxima) Fallo("la expresión anida demasiado");
            return n;
        }
        if (EsCondicion(n)) return n;
        Nodo columna;
        columna.Tipo = TipoNodo::Columna;
        if (n.Tipo == TipoNodo::Nulo) {
            std::vector<Nodo> h;
            h.push_back(std::move(columna));
            return Hago(TipoNodo::EsNulo, std::move(h));
        }
        return Operacion(Operador::Igual, std::move(columna), std::move(n));
    }

    std::string_view texto_;
    bool reglaDeColumna_;
    std::size_t pos_ = 0;
    std::size_t inicioActual_ = 0;  // where the current token starts
    Token actual_;
    std::string motivo_;
    int nivel_ = 0;
};

// ---------------------------------------------------------------- printing

// How tightly a printed text holds together, from a single item to OR.
enum Nivel : int {
    Atomo, Unario, Multiplicativo, Aditivo, Concatenacion, Comparacion, Negacion, Conjuncion, Disyuncion,
};

// What one printed subtree is. `Clase` steers conditions, upper-casing, date arithmetic and
// concatenation. `PuedeSerNulo` decides when & needs Nz and whether a result can be Null.
struct Impreso {
    std::string Texto;
    int Nivel = Atomo;
    ClaseValor Clase = ClaseValor::Desconocida;
    bool Condicion = false;     // a predicate rather than a value
    bool PuedeSerNulo = true;
    bool Literal = false;       // a text literal as written
    bool Mayusculas = false;    // already through UCase's template
};

std::string Envuelvo(const Impreso& p, int maximo)
{
    // Example: "a + b" (Aditivo) used where at most Multiplicativo may stand comes out as "(a +
    // b)".
    return p.Nivel > maximo ? "(" + p.Texto + ")" : p.Texto;
}

// A template with no placeholder, or one call, CASE or parenthesis
// around all of it, holds together as one item.
bool EsAtomica(std::string_view t)
{
    // '%' and '#' are the placeholder marks that `Relleno` fills. A template with no placeholder,
    // such as a constant, cannot break apart.
    if (t.find_first_of("%#") == std::string_view::npos) return true;
    if (EmpiezaCon(t, "CASE ") && t.ends_with(" END")) return true;
    std::size_t i = 0;
    while (i < t.size() && (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '_' || t[i] == '@')) ++i;
    if (i >= t.size() || t[i] != '(') return false;
    int abiertos = 0;
    bool comillas = false;
    for (; i < t.size(); ++i) {
        if (t[i] == '\'') comillas = !comillas;
        if (comillas) continue;
        if (t[i] == '(') ++abiertos;
        if (t[i] == ')' && --abiertos == 0) return i + 1 == t.size();
    }
    return false;
}

std::string Relleno(std::string_view plantilla, std::span<const Impreso> args)
{
    std::string s;
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        const char c = plantilla[i];
        // "%k" inserts argument k as it is, and "#k" puts it in parentheses unless it binds at
        // least as tightly as a sign. k runs from 1 to 9. A placeholder with no matching argument
        // is dropped, and any other '%' is copied.
        if ((c == '%' || c == '#') && i + 1 < plantilla.size() && plantilla[i + 1] >= '1' && plantilla[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(plantilla[i + 1] - '1');
            if (k < args.size()) s += c == '%' ? args[k].Texto : Envuelvo(args[k], Unario);
            ++i;
            continue;
        }
        s += c;
    }
    return s;
}

bool SoloAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Bytes from 0x80 up count as letters, so any non-ASCII text is treated as if it could change
// case.
bool TieneLetras(std::string_view s)
{
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; });
}

// One Access function at one argument count. The same name may appear more than once, for example
// Mid with 2 or 3 arguments, and `Llamada` picks the entry by count.
struct FuncionConocida {
    std::string_view Nombre;
    int Argumentos;
    std::optional<FuncionAccess> Cual;  // none: written the same everywhere (IsNull)
    bool SoloVista = false;             // a rule or a default has no use for it
};

// Entries marked for views only are found only when a query context is given. Elsewhere they read
// as unknown functions.
constexpr std::array<FuncionConocida, 40> Conocidas{{
    {"Len", 1, FuncionAccess::Len}, {"Left", 2, FuncionAccess::Left}, {"Right", 2, FuncionAccess::Right},
    {"Mid", 2, FuncionAccess::Mid2}, {"Mid", 3, FuncionAccess::Mid3}, {"UCase", 1, FuncionAccess::UCase},
    {"LCase", 1, FuncionAccess::LCase}, {"Trim", 1, FuncionAccess::Trim}, {"LTrim", 1, FuncionAccess::LTrim},
    {"RTrim", 1, FuncionAccess::RTrim}, {"InStr", 2, FuncionAccess::InStr2}, {"InStr", 3, FuncionAccess::InStr3},
    {"Abs", 1, FuncionAccess::Abs}, {"Int", 1, FuncionAccess::Int}, {"Round", 1, FuncionAccess::Round1},
    {"Round", 2, FuncionAccess::Round2}, {"Year", 1, FuncionAccess::Year}, {"Month", 1, FuncionAccess::Month},
    {"Day", 1, FuncionAccess::Day}, {"Date", 0, FuncionAccess::Date}, {"Now", 0, FuncionAccess::Now},
    {"Time", 0, FuncionAccess::Time},
    {"IIf", 3, FuncionAccess::IIf}, {"Nz", 2, FuncionAccess::Nz}, {"IsNull", 1, std::nullopt},
    {"CCur", 1, FuncionAccess::CCur, true}, {"CInt", 1, FuncionAccess::CInt, true},
    {"CLng", 1, FuncionAccess::CLng, true}, {"CDbl", 1, FuncionAccess::CDbl, true},
    {"CSng", 1, FuncionAccess::CSng, true}, {"CStr", 1, FuncionAccess::CStr, true},
    {"CDate", 1, FuncionAccess::CDate, true}, {"Sum", 1, FuncionAccess::Sum, true},
    {"Avg", 1, FuncionAccess::Avg, true}, {"Count", 1, FuncionAccess::Count, true},
    {"Min", 1, FuncionAccess::Min, true}, {"Max", 1, FuncionAccess::Max, true},
    {"StDev", 1, FuncionAccess::StDev, true}, {"Var", 1, FuncionAccess::Var, true},
    {"Exists", 1, std::nullopt, true},
}};

// DatePart's intervals that have a function of their own; Format's patterns
// that one of them gives as text.
constexpr std::array<std::pair<std::string_view, FuncionAccess>, 4> Intervalos{{
    {"yyyy", FuncionAccess::Year}, {"q", FuncionAccess::Trimestre}, {"m", FuncionAccess::Month},
    {"d", FuncionAccess::Day},
}};

// One piece of a Like pattern.
struct Pieza {
    // `Cualquiera` is *, `Uno` is ?, `Digito` is #, `Grupo` is a bracket list, and `Literal` is
    // one UTF-8 character taken as itself.
    enum Clase : std::uint8_t { Cualquiera, Uno, Digito, Grupo, Literal };
    explicit Pieza(Clase tipo, std::string caracter = {}) : Tipo(tipo), Caracter(std::move(caracter)) {}
    Clase Tipo;
    std::string Caracter;                                   // Literal
    bool Negada = false;                                    // Grupo
    std::vector<std::pair<std::string, std::string>> Rangos;  // Grupo: single characters have both ends equal
};

// Access's pattern: * ? # [list] [!list]; "%" and "_" are themselves, as
// Access itself reads a rule (ANSI-89); "[]" matches nothing at all.
std::optional<std::vector<Pieza>> LeoPatron(std::string_view p, std::string& motivo)
{
    std::vector<Pieza> piezas;
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '*') {
            // Consecutive '*' become a single piece; they match the same texts.
            if (piezas.empty() || piezas.back().Tipo != Pieza::Cualquiera) piezas.emplace_back(Pieza::Cualquiera);
            ++i;
        } else if (c == '?') {
            piezas.emplace_back(Pieza::Uno);
            ++i;
        } else if (c == '#') {
            piezas.emplace_back(Pieza::Digito);
            ++i;
        } else if (c == '[') {
            const auto fin = p.find(']', i + 1);
            if (fin == std::string_view::npos) {
                motivo = "el patrón de Like tiene un corchete sin cerrar";
                return std::nullopt;
            }
            std::string_view lista = p.substr(i + 1, fin - i - 1);
            i = fin + 1;
            // A "[]" adds no piece at all.
            if (lista.empty()) continue;
            Pieza g(Pieza::Grupo);
            // A lone "!", as in "[!]", is a one-character list holding '!', not a negation.
            if (lista.front() == '!' && lista.size() > 1) {
                g.Negada = true;
                lista.remove_prefix(1);
            }
            std::vector<std::string> cars;
            // The list is split into whole UTF-8 characters, so a range can have non-ASCII ends.
            for (std::size_t k = 0; k < lista.size();) {
                const std::size_t n = LargoCaracter(lista, k);
                cars.emplace_back(lista.substr(k, n));
                k += n;
            }
            for (std::size_t k = 0; k < cars.size(); ++k) {
                // A hyphen at either end stands for itself.
                if (k + 2 < cars.size() && cars[k + 1] == "-") {
                    if (Punto(cars[k]) > Punto(cars[k + 2])) {
                        motivo = "el patrón de Like tiene un rango al revés: [" + cars[k] + "-" + cars[k + 2] + "]";
                        return std::nullopt;
                    }
                    g.Rangos.emplace_back(cars[k], cars[k + 2]);
                    k += 2;
                } else {
                    g.Rangos.emplace_back(cars[k], cars[k]);
                }
            }
            // A list of one plain character, as in "[*]", is just that character. This is how
            // Access escapes its wildcards, and each writer then re-escapes it in its own syntax.
            if (!g.Negada && g.Rangos.size() == 1 && g.Rangos[0].first == g.Rangos[0].second)
                piezas.emplace_back(Pieza::Literal, g.Rangos[0].first);
            else
                piezas.push_back(std::move(g));
        } else {
            const std::size_t n = LargoCaracter(p, i);
            piezas.emplace_back(Pieza::Literal, std::string(p.substr(i, n)));
            i += n;
        }
    }
    return piezas;
}

// Prints one tree for one dialect. `uso_` says where the SQL goes, which decides whether the
// result is a condition and which functions are allowed. The two `std::function`s are held by
// reference, so they must live as long as the printer.
class Impresor {
public:
    Impresor(const Dialecto& d, UsoExpresion uso, std::string_view columna,
             const std::function<std::optional<std::string>(std::string_view)>& nombreCampo,
             const std::function<ClaseValor(std::string_view)>& claseCampo, const ContextoConsulta* consulta = nullptr)
        : d_(d), s_(d.Expresiones), uso_(uso), columna_(columna), nombreCampo_(nombreCampo), claseCampo_(claseCampo),
          consulta_(consulta)
    {
        // Yes and No as the script writes a Yes/No column: the engine's
        // Boolean literals for a Boolean type, else 1/0.
        const TipoFila fila = d.Tipo(*FilaDeTipo(tipo::Boolean));
        // The type this engine writes for a Yes/No column decides, through `CapacidadDe`, whether
        // true and false print as Boolean literals or as numbers.
        const bool booleano = CapacidadDe(d.Literales, fila.Nombre).Clase == Familia::Booleano;
        verdadero_ = booleano ? d.Literales.Verdadero : "1";
        falso_ = booleano ? d.Literales.Falso : "0";
    }

    const std::string& Motivo() const { return motivo_; }

    // A CHECK needs a condition; every other use needs a value. The tree is printed once and
    // converted only at the top.
    Impreso Traduzco(const Nodo& n) { return uso_ == UsoExpresion::Check ? Condicion(Imprimo(n)) : Valor(Imprimo(n)); }
    Impreso TraduzcoCondicion(const Nodo& n) { return Condicion(Imprimo(n)); }

private:
    void Fallo(std::string motivo)
    {
        if (motivo_.empty()) motivo_ = std::move(motivo);
    }

    // ----- values and conditions
    Impreso Condicion(Impreso p)
    {
        if (p.Condicion) return p;
        // A text or a date has no truth value here, so using one as a condition fails. It is not
        // compared with zero.
        if (p.Clase == ClaseValor::Texto || p.Clase == ClaseValor::Fecha) {
            Fallo("un texto o una fecha no es una condición");
            return p;
        }
        // Engines with logical values take a non-numeric value as a condition as it is. Otherwise
        // the value is compared with zero: a numeric field `Qty` becomes "Qty <> 0", and a logical
        // value is compared with false.
        if (s_.ValoresLogicos && p.Clase != ClaseValor::Numero) {
            p.Condicion = true;
            return p;
        }
        // As Access, any value other than zero is true.
        return {Envuelvo(p, Concatenacion) + " <> " + (p.Clase == ClaseValor::Numero ? "0" : falso_), Comparacion,
                ClaseValor::Logica, true, p.PuedeSerNulo};
    }

    Impreso Valor(Impreso p)
    {
        if (!p.Condicion) return p;
        p.Clase = ClaseValor::Logica;
        if (s_.ValoresLogicos) {
            p.Condicion = false;
            return p;
        }
        // Unknown stays Null, as in Access.
        return {"CASE WHEN " + p.Texto + " THEN " + verdadero_ + " WHEN NOT (" + p.Texto + ") THEN " + falso_ + " END",
                Atomo, ClaseValor::Logica, false, p.PuedeSerNulo};
    }

    Impreso ValorDe(const Nodo& n) { return Valor(Imprimo(n)); }

    // Through UCase's template where the engine tells case apart; a literal of
    // ASCII letters is upper-cased here, anything else by the engine, so that
    // both sides go through the same rule.
    Impreso Mayusculas(Impreso p)
    {
        // A piece already upper-cased, or a literal with no letters, is left as it is. A literal
        // of ASCII letters only is changed here. Everything else, including a non-ASCII literal,
        // goes through the engine's template, so the engine applies one rule to both sides.
        if (p.Mayusculas || (p.Literal && !TieneLetras(p.Texto))) return p;
        if (p.Literal && SoloAscii(p.Texto)) {
            for (char& c : p.Texto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return p;
        }
        const std::string_view upper = s_.Funcion(FuncionAccess::UCase);
        if (upper.empty()) {
            Fallo("este motor distingue mayúsculas y no tiene cómo pasar un texto a mayúsculas");
            return p;
        }
        Impreso r = p;
        r.Texto = Relleno(upper, std::span(&p, 1));
        r.Nivel = Atomo;
        r.Literal = false;
        r.Mayusculas = true;
        return r;
    }

    // Where the engine keeps dates as texts of more than one form (SQLite),
    // each side of a comparison with a date goes through the template that
    // makes it a number.
    void FechasComparables(std::span<Impreso> lados)
    {
        // Does nothing unless the engine has the template and at least one side is a date. A bare
        // NULL is left unwrapped.
        if (s_.FechaComparable.empty()) return;
        if (std::none_of(lados.begin(), lados.end(), [](const Impreso& p) { return p.Clase == ClaseValor::Fecha; }))
            return;
        for (Impreso& p : lados)
            if (p.Texto != "NULL") p = Plantilla(s_.FechaComparable, std::span(&p, 1), Atomo, ClaseValor::Numero);
    }

    // True only on a case-sensitive engine, with at least one text side and no number or date
    // side. Sides of unknown kind do not block it.
    bool ComparaTextos(std::span<const Impreso> lados) const
    {
        if (!s_.DistingueMayusculas) return false;
        bool texto = false;
        for (const Impreso& p : lados) {
            if (p.Clase == ClaseValor::Numero || p.Clase == ClaseValor::Fecha) return false;
            texto = texto || p.Clase == ClaseValor::Texto;
        }
        return texto;
    }

    Impreso Plantilla(std::string_view plantilla, std::span<const Impreso> args, int nivel, ClaseValor clase)
    {
        bool nulo = false;
        // The result can be Null whenever any argument can. A template that holds together as one
        // item is marked `Atomo` whatever level the caller asked for.
        for (const Impreso& a : args) nulo = nulo || a.PuedeSerNulo;
        return {Relleno(plantilla, args), EsAtomica(plantilla) ? Atomo : nivel, clase, false, nulo};
    }

    Impreso Literal(std::string_view texto)
    {
        std::string s = "'";
        d_.AgregoDentroDeLiteral(s, texto);
        s += '\'';
        // A backslash may come out as an expression around the literal (PostgreSQL).
        const bool expresion = texto.find('\\') != std::string_view::npos &&
                               d_.R.BarraInvertida.find('\'') != std::string_view::npos;
        // When the dialect writes a backslash as an expression, the literal is no longer a plain
        // quoted text. It is put in parentheses and not marked as a literal, so `Mayusculas` will
        // not upper-case it in place.
        Impreso p{expresion ? "(" + s + ")" : s, Atomo, ClaseValor::Texto, false, false, !expresion};
        return p;
    }

    // ----- the nodes
    Impreso Imprimo(const Nodo& n)
    {
        switch (n.Tipo) {
        // A number keeps exactly the digits it was written with, and it is never Null.
        case TipoNodo::Numero: return {n.Texto, Atomo, ClaseValor::Numero, false, false};
        case TipoNodo::Cadena: return Literal(n.Texto);
        case TipoNodo::Fecha: return Fecha(n);
        case TipoNodo::Logico: return {n.Negado ? falso_ : verdadero_, Atomo, ClaseValor::Logica, false, false};
        case TipoNodo::Nulo: return {"NULL", Atomo, ClaseValor::Desconocida, false, true};
        case TipoNodo::Campo: return Campo(n);
        case TipoNodo::Columna: return Columna();
        case TipoNodo::Operacion: return Operacion(n);
        case TipoNodo::Entre: return Entre(n);
        case TipoNodo::EnLista: return EnLista(n);
        case TipoNodo::Como: return Como(n);
        case TipoNodo::EsNulo: {
            const Impreso v = ValorDe(n.Hijos[0]);
            return {Envuelvo(v, Concatenacion) + (n.Negado ? " IS NOT NULL" : " IS NULL"), Comparacion,
                    ClaseValor::Logica, true, false};
        }
        case TipoNodo::Llamada: return Llamada(n);
        case TipoNodo::Subconsulta: return Subconsulta(n);
        }
        return {};
    }

    Impreso Fecha(const Nodo& n)
    {
        // `%F` becomes the date (YYYY-MM-DD), `%T` the time (HH:MM:SS), and `%C` the date's digits
        // alone. With "DATE '%F'", "2020-01-31 00:00:00" prints as DATE '2020-01-31'. Any other
        // `%x` is copied. The cuts at 10 and 11 depend on `LeoFecha`'s fixed form.
        const std::string_view plantilla = n.ConHora ? s_.FechaHora : s_.Fecha;
        if (plantilla.empty()) {
            Fallo("este motor no tiene cómo escribir la fecha " + n.Texto);
            return {};
        }
        const std::string_view dia = std::string_view(n.Texto).substr(0, 10), hora = std::string_view(n.Texto).substr(11);
        std::string s;
        for (std::size_t i = 0; i < plantilla.size(); ++i) {
            if (plantilla[i] == '%' && i + 1 < plantilla.size()) {
                const char m = plantilla[++i];
                if (m == 'F') s += dia;
                else if (m == 'T') s += hora;
                else if (m == 'C') {
                    for (char c : dia)
                        if (c != '-') s += c;
                } else {
                    s += '%';
                    s += m;
                }
                continue;
            }
            s += plantilla[i];
        }
        return {s, Atomo, ClaseValor::Fecha, false, false};
    }

    Impreso Subconsulta(const Nodo& n)
    {
        std::string motivo;
        // Only a query context can turn the SELECT text into SQL. Anywhere else, a subquery fails.
        const std::optional<std::string> sql = consulta_ ? consulta_->Subconsulta(n.Texto, motivo) : std::nullopt;
        if (!sql) {
            Fallo(consulta_ ? motivo : "una subconsulta solo cabe en una consulta");
            return {};
        }
        return {"(" + *sql + ")", Atomo, ClaseValor::Desconocida, false, true};
    }

    Impreso CampoDeConsulta(const Nodo& n)
    {
        const std::optional<CampoConsulta> campo = consulta_->Campo(n.Tabla, n.Texto);
        // A field's numeric form is preferred, unless the whole column is just that field and must
        // stay as the source keeps it.
        if (campo && !campo->Numero.empty() && !campoTalCual_) return {campo->Numero, Atomo, campo->Clase, false, true};
        if (campo) return {campo->Texto, Atomo, campo->Clase, false, true};
        // An unknown field with no table is one that Access would ask for as a parameter when it
        // runs.
        if (n.Tabla.empty())
            Fallo("[" + n.Texto + "] no es un campo de sus orígenes: Access lo pide como parámetro");
        else
            Fallo("[" + n.Tabla + "].[" + n.Texto + "] no es un campo de sus orígenes");
        return {};
    }

    Impreso Campo(const Nodo& n)
    {
        if (consulta_) return CampoDeConsulta(n);
        // Outside a query, only the table's own fields exist. A qualified reference fails even if
        // it names that same table.
        if (!n.Tabla.empty()) {
            Fallo("la referencia [" + n.Tabla + "].[" + n.Texto + "] nombra otra tabla");
            return {};
        }
        // `nombreCampo_` maps the Access field name to the name in the script; no mapping, or no
        // answer, means the field is missing. The kind of value defaults to unknown when no
        // `claseCampo_` is given.
        const std::optional<std::string> nombre = nombreCampo_ ? nombreCampo_(n.Texto) : std::nullopt;
        if (!nombre) {
            Fallo("el campo [" + n.Texto + "] no está en la tabla");
            return {};
        }
        return {*nombre, Atomo, claseCampo_ ? claseCampo_(n.Texto) : ClaseValor::Desconocida, false, true};
    }

    Impreso Columna()
    {
        // The implied column of a rule is printed as an ordinary field with that name, so it goes
        // through the same mapping.
        if (columna_.empty()) {
            Fallo("la regla no dice a qué campo se aplica");
            return {};
        }
        Nodo n;
        n.Texto = columna_;
        return Campo(n);
    }

    static std::string_view Simbolo(Operador op)
    {
        switch (op) {
        case Operador::Igual: return " = ";
        case Operador::Distinto: return " <> ";
        case Operador::Menor: return " < ";
        case Operador::MenorIgual: return " <= ";
        case Operador::Mayor: return " > ";
        case Operador::MayorIgual: return " >= ";
        case Operador::Suma: return " + ";
        case Operador::Resta: return " - ";
        case Operador::Producto: return " * ";
        default: return " ";
        }
    }

    static Impreso Infijo(const Impreso& a, std::string_view op, const Impreso& b, int nivel, ClaseValor clase)
    {
        // The right side is wrapped at one level tighter, so grouping to the right is kept: "a -
        // (b - c)" keeps its parentheses, while "a - b - c" gets none.
        return {Envuelvo(a, nivel) + std::string(op) + Envuelvo(b, nivel - 1), nivel, clase, false,
                a.PuedeSerNulo || b.PuedeSerNulo};
    }

    Impreso Y(const Impreso& a, const Impreso& b)
    {
        Impreso r = Infijo(a, " AND ", b, Conjuncion, ClaseValor::Logica);
        r.Condicion = true;
        return r;
    }
    Impreso O(const Impreso& a, const Impreso& b)
    {
        Impreso r = Infijo(a, " OR ", b, Disyuncion, ClaseValor::Logica);
        r.Condicion = true;
        return r;
    }
    static Impreso No(const Impreso& a)
    {
        return {"NOT " + Envuelvo(a, Negacion), Negacion, ClaseValor::Logica, true, a.PuedeSerNulo};
    }

    Impreso Operacion(const Nodo& n)
    {
        switch (n.Op) {
        case Operador::No: return No(Condicion(Imprimo(n.Hijos[0])));
        case Operador::Y:
        case Operador::O:
        case Operador::OExclusivo:
        case Operador::Equivale:
        case Operador::Implica: {
            // Engines without Xor, Eqv or Imp get them spelled out. a Xor b becomes (a AND NOT b)
            // OR (NOT a AND b), a Eqv b becomes (a AND b) OR (NOT a AND NOT b), and a Imp b
            // becomes NOT a OR b. Each operand's text appears twice.
            const Impreso a = Condicion(Imprimo(n.Hijos[0])), b = Condicion(Imprimo(n.Hijos[1]));
            switch (n.Op) {
            case Operador::Y: return Y(a, b);
            case Operador::O: return O(a, b);
            case Operador::OExclusivo: return O(Y(a, No(b)), Y(No(a), b));
            case Operador::Equivale: return O(Y(a, b), Y(No(a), No(b)));
            default: return O(No(a), b);
            }
        }
        case Operador::Negativo: {
            const Impreso a = ValorDe(n.Hijos[0]);
            return {"-" + Envuelvo(a, Atomo), Unario, ClaseValor::Numero, false, a.PuedeSerNulo};
        }
        case Operador::Concatena: {
            // A chain a & b & c is flattened into one list, so that a concatenation function gets
            // all of its parts in a single call.
            std::vector<const Nodo*> partes;
            Partes(n, partes);
            std::vector<Impreso> impresos;
            for (const Nodo* p : partes) impresos.push_back(ValorDe(*p));
            return Concateno(impresos, false);
        }
        default: break;
        }
        Impreso a = ValorDe(n.Hijos[0]), b = ValorDe(n.Hijos[1]);
        if (EsComparacion(n.Op)) {
            // On a case-sensitive engine, both sides of a text comparison go through upper-casing,
            // so the comparison ignores case.
            if (const Impreso lados[] = {a, b}; ComparaTextos(lados)) {
                a = Mayusculas(a);
                b = Mayusculas(b);
            }
            Impreso lados[] = {a, b};
            FechasComparables(lados);
            a = lados[0];
            b = lados[1];
            Impreso r = Infijo(a, Simbolo(n.Op), b, Comparacion, ClaseValor::Logica);
            // The text is rebuilt so that both sides are wrapped at the concatenation level. A
            // comparison inside a comparison is then put in parentheses on either side: (a = b) =
            // c.
            r.Texto = Envuelvo(a, Comparacion - 1) + std::string(Simbolo(n.Op)) + Envuelvo(b, Comparacion - 1);
            r.Condicion = true;
            return r;
        }
        const Impreso ab[] = {a, b};
        switch (n.Op) {
        case Operador::Suma:
        case Operador::Resta: return Suma(n.Op, a, b);
        case Operador::Producto: return Infijo(a, " * ", b, Multiplicativo, ClaseValor::Numero);
        // Division, integer division, Mod and powers need the dialect's template. The Access name
        // of the operator goes into the failure message.
        case Operador::Division: return Aritmetica(s_.Division, "/", ab);
        case Operador::Cociente: return Aritmetica(s_.Cociente, "\\", ab);
        case Operador::Modulo: return Aritmetica(s_.Modulo, "Mod", ab);
        case Operador::Potencia: return Aritmetica(s_.Potencia, "^", ab);
        default: return {};
        }
    }

    Impreso Aritmetica(std::string_view plantilla, std::string_view nombre, std::span<const Impreso> ab)
    {
        if (plantilla.empty()) {
            Fallo("el operador " + std::string(nombre) + " no tiene equivalente en este motor");
            return {};
        }
        return Plantilla(plantilla, ab, Multiplicativo, ClaseValor::Numero);
    }

    // Access adds days to a date, and "+" joins two texts (Null stays Null).
    Impreso Suma(Operador op, const Impreso& a, const Impreso& b)
    {
        // "+" with a text on one side and no number on either side joins the texts, but Null still
        // makes the result Null.
        const auto es = [](const Impreso& p, ClaseValor c) { return p.Clase == c; };
        if (op == Operador::Suma && (es(a, ClaseValor::Texto) || es(b, ClaseValor::Texto)) &&
            !es(a, ClaseValor::Numero) && !es(b, ClaseValor::Numero)) {
            const Impreso ab[] = {a, b};
            return Concateno(ab, true);
        }
        const bool fechaA = es(a, ClaseValor::Fecha), fechaB = es(b, ClaseValor::Fecha);
        // A date minus a date gives the days between them. A date plus or minus a number, or a
        // number plus a date, gives a date; a subtraction passes the days negated, so "d - 3"
        // becomes the template applied to d and -3.
        if (op == Operador::Resta && fechaA && fechaB) {
            if (s_.DiasEntre.empty()) {
                Fallo("los días entre dos fechas no tienen equivalente en este motor");
                return {};
            }
            const Impreso ab[] = {a, b};
            return Plantilla(s_.DiasEntre, ab, Aditivo, ClaseValor::Numero);
        }
        if (fechaA || (fechaB && op == Operador::Suma)) {
            if (s_.SumaDias.empty()) {
                Fallo("sumar días a una fecha no tiene equivalente en este motor");
                return {};
            }
            Impreso dias = fechaA ? b : a;
            if (op == Operador::Resta) dias = {"-" + Envuelvo(dias, Atomo), Unario, ClaseValor::Numero, false, dias.PuedeSerNulo};
            const Impreso args[] = {fechaA ? a : b, dias};
            return Plantilla(s_.SumaDias, args, Aditivo, ClaseValor::Fecha);
        }
        return Infijo(a, Simbolo(op), b, Aditivo, ClaseValor::Numero);
    }

    static void Partes(const Nodo& n, std::vector<const Nodo*>& partes)
    {
        // Collects the leaves of a chain of & in order, left to right.
        if (n.Tipo == TipoNodo::Operacion && n.Op == Operador::Concatena) {
            for (const Nodo& h : n.Hijos) Partes(h, partes);
            return;
        }
        partes.push_back(&n);
    }

    // Access's "&" turns numbers and dates into text and Null into "";
    // `nuloEsNulo`: Access's "+" on texts, where Null stays Null.
    Impreso Concateno(std::span<const Impreso> partes, bool nuloEsNulo)
    {
        std::vector<Impreso> listas;
        bool nulo = false;
        for (Impreso p : partes) {
            // Parts that are not text go through the engine's conversion to text, when it has one.
            if (p.Clase != ClaseValor::Texto && !s_.ComoTexto.empty())
                p = Plantilla(s_.ComoTexto, std::span(&p, 1), Atomo, ClaseValor::Texto);
            // With &, where the engine's concatenation turns Null into Null, each part that can be
            // Null is wrapped in Nz(part, ''). Such a part can then no longer be Null.
            if (!nuloEsNulo && s_.ConcatenaNulo && p.PuedeSerNulo) {
                if (s_.Funcion(FuncionAccess::Nz).empty()) {
                    Fallo("el & de Access toma Null por texto vacío y este motor no tiene con qué hacerlo");
                    return {};
                }
                const Impreso args[] = {p, Literal("")};
                p = Plantilla(s_.Funcion(FuncionAccess::Nz), args, Atomo, ClaseValor::Texto);
                p.PuedeSerNulo = false;
            }
            nulo = nulo || p.PuedeSerNulo;
            listas.push_back(std::move(p));
        }
        // The whole can be Null only with "+" and a part that can be Null. A concatenation
        // function, as in CONCAT(a, b, c), holds together as one item.
        Impreso r{"", Concatenacion, ClaseValor::Texto, false, nuloEsNulo && nulo};
        if (s_.ConcatenaEnFuncion) {
            r.Texto = std::string(s_.Concatena) + "(";
            for (std::size_t i = 0; i < listas.size(); ++i) r.Texto += (i ? ", " : "") + listas[i].Texto;
            r.Texto += ")";
            r.Nivel = Atomo;
            return r;
        }
        for (std::size_t i = 0; i < listas.size(); ++i) {
            if (i) r.Texto += s_.Concatena;
            // Oracle's "||" binds as loosely as "+".
            r.Texto += Envuelvo(listas[i], Multiplicativo);
        }
        return r;
    }

    // The subject and both bounds are printed as values. Upper-casing and date conversion apply to
    // all three together, as they do to the two sides of a comparison.
    Impreso Entre(const Nodo& n)
    {
        Impreso v[] = {ValorDe(n.Hijos[0]), ValorDe(n.Hijos[1]), ValorDe(n.Hijos[2])};
        if (ComparaTextos(v))
            for (Impreso& p : v) p = Mayusculas(p);
        FechasComparables(v);
        return {Envuelvo(v[0], Concatenacion) + (n.Negado ? " NOT BETWEEN " : " BETWEEN ") +
                    Envuelvo(v[1], Concatenacion) + " AND " + Envuelvo(v[2], Concatenacion),
                Comparacion, ClaseValor::Logica, true, true};
    }

    Impreso EnLista(const Nodo& n)
    {
        // The first child is the subject, and the rest are the list, which may be a single
        // subquery.
        std::vector<Impreso> v;
        for (const Nodo& h : n.Hijos) v.push_back(ValorDe(h));
        if (ComparaTextos(v))
            for (Impreso& p : v) p = Mayusculas(p);
        FechasComparables(v);
        std::string s = Envuelvo(v[0], Concatenacion) + (n.Negado ? " NOT IN (" : " IN (");
        for (std::size_t i = 1; i < v.size(); ++i) s += (i > 1 ? ", " : "") + v[i].Texto;
        return {s + ")", Comparacion, ClaseValor::Logica, true, true};
    }

    // ----- Like
    Impreso Como(const Nodo& n)
    {
        // Only a pattern written as a fixed text can be translated, because its wildcards must be
        // known when the SQL is written.
        if (n.Hijos[1].Tipo != TipoNodo::Cadena) {
            Fallo("el patrón de Like no es un texto fijo");
            return {};
        }
        std::string motivo;
        const auto piezas = LeoPatron(n.Hijos[1].Texto, motivo);
        if (!piezas) {
            Fallo(motivo);
            return {};
        }
        Impreso sujeto = ValorDe(n.Hijos[0]);
        // When the engine is case-sensitive and the pattern has letters, both the subject and the
        // pattern are upper-cased. This is set before the pattern is written.
        mayusculas_ = s_.DistingueMayusculas && TieneLetras(n.Hijos[1].Texto);
        if (mayusculas_) sujeto = Mayusculas(sujeto);
        // Plain LIKE is used when it can express the pattern. Otherwise the engine's matching
        // template is used, in the form it reads: POSIX, SIMILAR TO or GLOB.
        if (auto como = ComoLike(*piezas)) return Predicado(sujeto, Mayusculado(Literal(*como)), n.Negado, "LIKE", escape_);
        if (!s_.Patron.empty()) {
            const std::string patron = s_.Forma == FormaPatron::Posix     ? ComoPosix(*piezas)
                                       : s_.Forma == FormaPatron::Similar ? ComoSimilar(*piezas)
                                                                          : ComoGlob(*piezas);
            const Impreso args[] = {sujeto, Mayusculado(Literal(patron))};
            Impreso r = Plantilla(s_.Patron, args, Comparacion, ClaseValor::Logica);
            r.Condicion = true;
            return n.Negado ? No(r) : r;
        }
        Fallo("el patrón Like \"" + n.Hijos[1].Texto + "\" no tiene equivalente en este motor");
        return {};
    }

    // Upper-cases the pattern only for the Like currently being written, as `Como` decided.
    Impreso Mayusculado(Impreso patron) { return mayusculas_ ? Mayusculas(std::move(patron)) : patron; }

    static Impreso Predicado(const Impreso& sujeto, const Impreso& patron, bool negado, std::string_view op,
                             bool escape)
    {
        std::string s = Envuelvo(sujeto, Concatenacion) + (negado ? " NOT " : " ") + std::string(op) + " " +
                        Envuelvo(patron, Concatenacion);
        // '!' is the escape character that `ComoLike` puts before a literal % or _.
        if (escape) s += " ESCAPE '!'";
        return {s, Comparacion, ClaseValor::Logica, true, true};
    }

    // The pattern as LIKE takes it, where it can.
    std::optional<std::string> ComoLike(const std::vector<Pieza>& piezas)
    {
        // The first pass decides whether LIKE can express the pattern at all. Bracket classes need
        // `ClasesEnLike`. A literal % or _ needs either brackets or ESCAPE, and choosing ESCAPE
        // sets `escape_`.
        escape_ = false;
        for (const Pieza& p : piezas) {
            if ((p.Tipo == Pieza::Digito || p.Tipo == Pieza::Grupo) && !s_.ClasesEnLike) return std::nullopt;
            if (p.Tipo == Pieza::Literal && (p.Caracter == "%" || p.Caracter == "_") && !s_.ClasesEnLike) {
                if (!s_.EscapeEnLike) return std::nullopt;
                escape_ = true;
            }
        }
        std::string s;
        for (const Pieza& p : piezas) {
            switch (p.Tipo) {
            case Pieza::Cualquiera: s += '%'; break;
            case Pieza::Uno: s += '_'; break;
            case Pieza::Digito: s += "[0-9]"; break;
            case Pieza::Grupo: {
                s += p.Negada ? "[^" : "[";
                // "^" leads a class only to negate it.
                std::vector<std::pair<std::string, std::string>> rangos = p.Rangos;
                // In Access, "[^a]" matches '^' or 'a'. A leading caret is moved to the end so it
                // does not read as a negation: "[a^]".
                if (!p.Negada && rangos.front().first == "^") std::rotate(rangos.begin(), rangos.begin() + 1, rangos.end());
                for (const auto& [de, a] : rangos) s += de == a ? de : de + "-" + a;
                s += ']';
                break;
            }
            case Pieza::Literal:
                // With classes, a literal %, _ or [ is put in brackets ("50[%]"). With ESCAPE, it
                // gets a '!' before it ("50!%"), and so does '!' itself.
                if (s_.ClasesEnLike && (p.Caracter == "%" || p.Caracter == "_" || p.Caracter == "["))
                    s += "[" + p.Caracter + "]";
                else if (escape_ && (p.Caracter == "%" || p.Caracter == "_" || p.Caracter == "!"))
                    s += "!" + p.Caracter;
                else
                    s += p.Caracter;
                break;
            }
        }
        return s;
    }

    // A bracket expression; `especiales` take a backslash, and so does a
    // "^" that would read as the negation.
    static std::string Clase(const Pieza& p, std::string_view especiales)
    {
        std::string s = p.Negada ? "[^" : "[";
        const std::size_t inicio = s.size();
        // Characters listed in `especiales` get a backslash. A '^' gets one only when it would be
        // the first character of a non-negated class.
        const auto uno = [&](const std::string& c) {
            if (c.size() == 1 && (especiales.find(c[0]) != std::string_view::npos || (c == "^" && s.size() == inicio)))
                s += '\\';
            s += c;
        };
        for (const auto& [de, a] : p.Rangos) {
            uno(de);
            if (de != a) {
                s += '-';
                uno(a);
            }
        }
        return s + "]";
    }

    // A special character stands for itself within brackets, where POSIX,
    // ICU, PCRE and Oracle agree, so that no backslash has to be written in
    // the literal; only "[", "]", "^" and "\\" need one.
    static std::string ComoPosix(const std::vector<Pieza>& piezas)
    {
        // The expression is anchored at both ends, since Like matches the whole text. The pattern
        // "a.b*" becomes "^a[.]b.*$".
        std::string s = "^";
        for (const Pieza& p : piezas) {
            switch (p.Tipo) {
            case Pieza::Cualquiera: s += ".*"; break;
            case Pieza::Uno: s += '.'; break;
            case Pieza::Digito: s += "[0-9]"; break;
            case Pieza::Grupo: {
                // A hyphen that stands for itself goes last, a caret anywhere but first.
                Pieza q = p;
                // A hyphen that stands for itself is moved to the end of the class. A leading
                // caret is then rotated to just before that hyphen, where it is literal.
                const auto guion = std::find(q.Rangos.begin(), q.Rangos.end(), std::pair<std::string, std::string>("-", "-"));
                if (guion != q.Rangos.end()) std::rotate(guion, guion + 1, q.Rangos.end());
                if (q.Rangos.front().first == "^" && q.Rangos.size() > 1)
                    std::rotate(q.Rangos.begin(), q.Rangos.begin() + 1, q.Rangos.end() - (guion != q.Rangos.end()));
                s += Clase(q, "\\[]");
                break;
            }
            case Pieza::Literal:
                // '[', ']', '^' and '\' take a backslash. The other metacharacters are put in
                // brackets instead, where each stands for itself.
                if (p.Caracter.size() == 1 && std::string_view("[]^\\").find(p.Caracter[0]) != std::string_view::npos)
                    s += "\\" + p.Caracter;
                else if (p.Caracter.size() == 1 && std::string_view(".$*+?(){}|").find(p.Caracter[0]) != std::string_view::npos)
                    s += "[" + p.Caracter + "]";
                else
                    s += p.Caracter;
                break;
            }
        }
        return s + "$";
    }

    // GLOB reads Access's own wildcards; within a class "]" stands for
    // itself first, "-" last, and "^" anywhere but first.
    static std::string ComoGlob(const std::vector<Pieza>& piezas)
    {
        std::string s;
        for (const Pieza& p : piezas) {
            switch (p.Tipo) {
            case Pieza::Cualquiera: s += '*'; break;
            case Pieza::Uno: s += '?'; break;
            case Pieza::Digito: s += "[0-9]"; break;
            case Pieza::Grupo: {
                std::vector<std::pair<std::string, std::string>> rangos;
                // GLOB has no escape character, so the order does the work: a literal ']' goes
                // first, a literal '-' last, and a leading '^' is moved after the others.
                const auto solo = [](const auto& r, const char* c) { return r.first == c && r.second == c; };
                for (const auto& r : p.Rangos)
                    if (solo(r, "]")) rangos.push_back(r);
                for (const auto& r : p.Rangos)
                    if (!solo(r, "]") && !solo(r, "-")) rangos.push_back(r);
                for (const auto& r : p.Rangos)
                    if (solo(r, "-")) rangos.push_back(r);
                if (!p.Negada && rangos.front().first == "^" && rangos.size() > 1)
                    std::rotate(rangos.begin(), rangos.begin() + 1, rangos.end());
                s += p.Negada ? "[^" : "[";
                for (const auto& [de, a] : rangos) s += de == a ? de : de + "-" + a;
                s += ']';
                break;
            }
            case Pieza::Literal:
                // GLOB's own wildcards and '[' are written as one-character classes, so they match
                // only themselves.
                if (p.Caracter == "*" || p.Caracter == "?" || p.Caracter == "[")
                    s += "[" + p.Caracter + "]";
                else
                    s += p.Caracter;
                break;
            }
        }
        return s;
    }

    static std::string ComoSimilar(const std::vector<Pieza>& piezas)
    {
        std::string s;
        for (const Pieza& p : piezas) {
            switch (p.Tipo) {
            case Pieza::Cualquiera: s += '%'; break;
            case Pieza::Uno: s += '_'; break;
            case Pieza::Digito: s += "[0-9]"; break;
            // SIMILAR TO reads both regular-expression and LIKE metacharacters, so every one of
            // them is escaped, in a class and outside it.
            case Pieza::Grupo: s += Clase(p, "\\]^-[%_"); break;
            case Pieza::Literal:
                if (p.Caracter.size() == 1 && std::string_view("[]()|^-+*%_?{}\\").find(p.Caracter[0]) != std::string_view::npos)
                    s += '\\';
                s += p.Caracter;
                break;
            }
        }
        return s;
    }

    // ----- functions
    // Format(x, "yyyy") and DatePart("q", x...): the pattern or the interval
    // must be a fixed text that one function of the engine says.
    std::optional<Impreso> FechaEnPartes(std::string_view nombre, const Nodo& n)
    {
        // "No value" means the call is neither Format nor DatePart, or this is not a query, and
        // the caller goes on. An empty printed value means the call was recognized and failed.
        const bool formato = Igual(nombre, "Format"), parte = Igual(nombre, "DatePart");
        if (!consulta_ || (!formato && !parte)) return std::nullopt;
        const std::size_t cuantos = n.Hijos.size();
        if ((formato && cuantos != 2) || (parte && (cuantos < 2 || cuantos > 4))) {
            Fallo("la función " + std::string(nombre) + " no lleva " + std::to_string(cuantos) + " argumentos");
            return Impreso{};
        }
        const Nodo& patron = n.Hijos[formato ? 1 : 0];
        std::optional<FuncionAccess> f;
        // The pattern is matched without regard to case. For Format, only "yyyy" maps, to the year
        // as text. For DatePart, "yyyy", "q", "m" and "d" map to their functions, and any extra
        // arguments are not printed.
        for (const auto& [texto, cual] : Intervalos)
            if (patron.Tipo == TipoNodo::Cadena && Igual(patron.Texto, texto) && (!formato || texto == "yyyy"))
                f = formato ? FuncionAccess::FormatoAnio : cual;
        const std::string_view plantilla = f ? s_.Funcion(*f) : std::string_view{};
        if (plantilla.empty()) {
            Fallo(std::string(nombre) + " con \"" + (patron.Tipo == TipoNodo::Cadena ? patron.Texto : "…") +
                  "\" no tiene equivalente en este motor");
            return Impreso{};
        }
        const Impreso fecha = ValorDe(n.Hijos[formato ? 0 : 1]);
        return Plantilla(plantilla, std::span(&fecha, 1), Aditivo,
                         formato ? ClaseValor::Texto : ClaseValor::Numero);
    }

    Impreso Llamada(const Nodo& n)
    {
        std::string_view nombre = n.Texto;
        // Left$ and its kin are looked up as Left and the rest.
        if (nombre.ends_with('$')) nombre.remove_suffix(1);
        if (auto r = FechaEnPartes(nombre, n)) return *r;
        const int cuantos = static_cast<int>(n.Hijos.size());
        const FuncionConocida* conocida = nullptr;
        bool existe = false;
        // `existe` separates an unknown function from one called with the wrong number of
        // arguments. Nz is also found with a single argument. The name is replaced by the table's
        // spelling, for the messages.
        for (const FuncionConocida& f : Conocidas)
            if (Igual(f.Nombre, nombre) && (!f.SoloVista || consulta_)) {
                existe = true;
                nombre = f.Nombre;
                if (f.Argumentos == cuantos || (f.Cual == FuncionAccess::Nz && cuantos == 1)) conocida = &f;
            }
        if (!existe) {
            Fallo("la función " + std::string(nombre) + " no existe en este motor");
            return {};
        }
        if (!conocida) {
            Fallo("la función " + std::string(nombre) + " no lleva " + std::to_string(cuantos) + " argumentos");
            return {};
        }
        // Exists takes its subquery as it is printed, already in parentheses.
        if (Igual(nombre, "Exists")) {
            if (n.Hijos[0].Tipo != TipoNodo::Subconsulta) {
                Fallo("Exists sin su subconsulta");
                return {};
            }
            const Impreso v = ValorDe(n.Hijos[0]);
            return {"EXISTS " + v.Texto, Atomo, ClaseValor::Logica, true, false};
        }
        // A table entry with no Access function is IsNull, which is printed directly.
        if (!conocida->Cual) {
            const Impreso v = ValorDe(n.Hijos[0]);
            return {Envuelvo(v, Concatenacion) + " IS NULL", Comparacion, ClaseValor::Logica, true, false};
        }
        const FuncionAccess f = *conocida->Cual;
        const bool ahora = f == FuncionAccess::Date || f == FuncionAccess::Now || f == FuncionAccess::Time;
        if (ahora) {
            const std::string cual = std::string(nombre) + "()";
            if (uso_ == UsoExpresion::Generada) {
                Fallo(cual + " no puede ir en una columna generada");
                return {};
            }
            if (uso_ == UsoExpresion::Check && !s_.NoDeterministasEnCheck) {
                Fallo(cual + " no puede ir en una restricción CHECK de este motor");
                return {};
            }
            // Where the engine needs a default to suit the column's type, Now() is always allowed
            // and Date() only on a date-only column; Time() is never allowed. For example, Date()
            // with `Defecto` fails, but with `DefectoDeFecha` it passes.
            const bool defecto = uso_ == UsoExpresion::Defecto || uso_ == UsoExpresion::DefectoDeFecha;
            if (defecto && s_.DefectoDelTipo && f != FuncionAccess::Now &&
                (f == FuncionAccess::Time || uso_ != UsoExpresion::DefectoDeFecha)) {
                Fallo(cual + " no puede ser el valor predeterminado de esta columna en este motor");
                return {};
            }
        }
        // On engines whose upper- and lower-casing changes only ASCII letters, UCase and LCase are
        // refused. Only a CHECK accepts them, where `Mayusculas` applies the same rule to both
        // sides.
        if (s_.MayusculasAscii && uso_ != UsoExpresion::Check &&
            (f == FuncionAccess::UCase || f == FuncionAccess::LCase)) {
            Fallo(std::string(nombre) + " cambia en este motor solo las letras ASCII");
            return {};
        }
        const std::string_view plantilla = s_.Funcion(f);
        if (plantilla.empty()) {
            Fallo("la función " + std::string(nombre) + " no existe en este motor");
            return {};
        }
        std::vector<Impreso> args;
        for (std::size_t i = 0; i < n.Hijos.size(); ++i)
            args.push_back(f == FuncionAccess::IIf && i == 0 ? Condicion(Imprimo(n.Hijos[i])) : ValorDe(n.Hijos[i]));
        if (f == FuncionAccess::Nz && args.size() == 1) {
            // Without its second argument Nz gives 0 to a number and "" to a text.
            if (args[0].Clase == ClaseValor::Numero)
                args.push_back({"0", Atomo, ClaseValor::Numero, false, false});
            else if (args[0].Clase == ClaseValor::Texto)
                args.push_back(Literal(""));
            else {
                Fallo("Nz sin su segundo argumento: el tipo del campo decide si Null vale 0 o texto vacío");
                return {};
            }
        }
        // Date, Now and Time are never Null. Nz can be Null only when its fallback can. A UCase
        // result is marked so that a comparison does not upper-case it again.
        Impreso r = Plantilla(plantilla, args, Aditivo, ClaseDe(f, args));
        if (ahora) r.PuedeSerNulo = false;
        if (f == FuncionAccess::Nz) r.PuedeSerNulo = args[1].PuedeSerNulo;
        r.Mayusculas = f == FuncionAccess::UCase;
        return r;
    }

    static ClaseValor ClaseDe(FuncionAccess f, const std::vector<Impreso>& args)
    {
        switch (f) {
        case FuncionAccess::Left:
        case FuncionAccess::Right:
        case FuncionAccess::Mid2:
        case FuncionAccess::Mid3:
        case FuncionAccess::UCase:
        case FuncionAccess::LCase:
        case FuncionAccess::Trim:
        case FuncionAccess::LTrim:
        case FuncionAccess::RTrim: return ClaseValor::Texto;
        case FuncionAccess::CStr: return ClaseValor::Texto;
        case FuncionAccess::CDate:
        case FuncionAccess::Date:
        case FuncionAccess::Now:
        case FuncionAccess::Time: return ClaseValor::Fecha;
        case FuncionAccess::Min:
        case FuncionAccess::Max:
        // Min, Max and Sum keep their argument's kind. IIf keeps a kind only when both branches
        // share it, and Nz falls back to its second argument's kind.
        case FuncionAccess::Sum: return args[0].Clase;
        case FuncionAccess::IIf: return args[1].Clase == args[2].Clase ? args[1].Clase : ClaseValor::Desconocida;
        case FuncionAccess::Nz: return args[0].Clase != ClaseValor::Desconocida ? args[0].Clase : args[1].Clase;
        default: return ClaseValor::Numero;
        }
    }

    // `s_` is the dialect's expression syntax, which every template above comes from.
    const Dialecto& d_;
    const SintaxisExpresion& s_;
    UsoExpresion uso_;
    std::string_view columna_;
    const std::function<std::optional<std::string>(std::string_view)>& nombreCampo_;
    const std::function<ClaseValor(std::string_view)>& claseCampo_;
    const ContextoConsulta* consulta_;
    std::string verdadero_, falso_;
    std::string motivo_;

public:
    // A field is written as its table keeps it, not as a number.
    bool campoTalCual_ = false;

private:
    // Set by `ComoLike` for the Like being written, and read when its predicate is printed.
    bool escape_ = false;
    // Reset by each Like, and read through `Mayusculado`.
    bool mayusculas_ = false;  // the Like being written compares in upper case
};

}  // namespace

ExpresionLeida LeoExpresion(std::string_view access, bool reglaDeColumna)
{
    // Only the parse; no engine is involved. Column-rule mode accepts an expression that starts
    // with an operator and adds the implied column.
    return Lector(access, reglaDeColumna).Leo();
}

ClaseValor ClaseDeCampo(int type)
{
    // The kind of value each Access field type holds, as the printer uses it for upper-casing,
    // date arithmetic and concatenation. Any type not listed is unknown.
    switch (type) {
    case tipo::Text:
    case tipo::Memo: return ClaseValor::Texto;
    case tipo::DateTime:
    case tipo::DateTimeExt: return ClaseValor::Fecha;
    case tipo::Boolean: return ClaseValor::Logica;
    case tipo::Byte:
    case tipo::Integer:
    case tipo::Long:
    case tipo::Currency:
    case tipo::Single:
    case tipo::Double:
    case tipo::BigInt:
    case tipo::Decimal: return ClaseValor::Numero;
    default: return ClaseValor::Desconocida;
    }
}

// `abiertos` is the count of parentheses already open. The result is the ')' that brings the count
// to zero, or npos. Parentheses inside quotes or brackets do not count. A doubled quote closes the
// text and opens it again, which comes out the same.
std::size_t CierreParentesis(std::string_view texto, std::size_t desde, int abiertos)
{
    char cierre = 0;
    for (std::size_t i = desde; i < texto.size(); ++i) {
        const char c = texto[i];
        if (cierre) {
            if (c == cierre) cierre = 0;
            continue;
        }
        if (c == '"' || c == '\'') cierre = c;
        else if (c == '[') cierre = ']';
        else if (c == '(') ++abiertos;
        else if (c == ')' && --abiertos == 0) return i;
    }
    return std::string_view::npos;
}

ExpresionTraducida TraduzcoExpresion(const Dialecto& d, std::string_view access, UsoExpresion uso,
                                     std::string_view columna,
                                     const std::function<std::optional<std::string>(std::string_view)>& nombreCampo,
                                     const std::function<ClaseValor(std::string_view)>& claseCampo)
{
    // A non-empty column switches the reader into column-rule mode, so the rule's implied column
    // is added before printing.
    const ExpresionLeida leida = LeoExpresion(access, !columna.empty());
    if (!leida.Arbol) return {"", leida.Motivo};
    Impresor impresor(d, uso, columna, nombreCampo, claseCampo);
    Impreso p = impresor.Traduzco(*leida.Arbol);
    if (!impresor.Motivo().empty()) return {"", impresor.Motivo()};
    return {std::move(p.Texto), ""};
}

}  // namespace tarvilo

namespace tarvilo {

ExpresionTraducida TraduzcoEnConsulta(const Dialecto& d, std::string_view access, bool condicion,
                                      const ContextoConsulta& consulta, bool columna)
{
    // In a query, field names and subqueries are resolved by `consulta`, so empty functions are
    // passed. They are locals, and they live until the printer is done with them.
    const ExpresionLeida leida = LeoExpresion(access, false);
    if (!leida.Arbol) return {"", leida.Motivo};
    const std::function<std::optional<std::string>(std::string_view)> sinCampos;
    const std::function<ClaseValor(std::string_view)> sinClases;
    Impresor impresor(d, UsoExpresion::Vista, "", sinCampos, sinClases, &consulta);
    // When the expression is nothing but a field and it fills a column, the field keeps the form
    // its table has, not its numeric form.
    impresor.campoTalCual_ = columna && leida.Arbol->Tipo == TipoNodo::Campo;
    // `condicion` forces a condition, as in a WHERE; otherwise the result is a value.
    Impreso p = condicion ? impresor.TraduzcoCondicion(*leida.Arbol) : impresor.Traduzco(*leida.Arbol);
    if (!impresor.Motivo().empty()) return {"", impresor.Motivo()};
    return {std::move(p.Texto), ""};
}

}  // namespace tarvilo
