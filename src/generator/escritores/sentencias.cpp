/*
 * Splits script text into statements with a character state machine. Agrego adds each piece to
 * pendiente_ and feeds it to Leo. Leo reads one character or one mark according to estado_ and
 * builds actual_. At a terminator, Termino trims the statement and keeps it unless it holds only
 * blanks and comments. When a mark or a doubled quote may be cut at the end of a piece, Leo reads
 * nothing, and the text waits for the next piece. Resto gives the unterminated tail.
 */
#include "generator/escritores/sentencias.h"


namespace tarvilo {

namespace {

bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Recortado(std::string_view s)
{
    while (!s.empty() && Blanco(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blanco(s.back())) s.remove_suffix(1);
    return std::string(s);
}

constexpr std::string_view AbreBloque = "/*", CierraBloque = "*/";

// Nothing but blanks and /* */ comments.
bool SoloComentarios(std::string_view s)
{
    while (true) {
        while (!s.empty() && Blanco(s.front())) s.remove_prefix(1);
        if (!s.starts_with(AbreBloque)) return s.empty();
        const std::size_t fin = s.find(CierraBloque, AbreBloque.size());
        // A block comment that is never closed counts as comment to the end of the text.
        if (fin == std::string_view::npos) return true;
        s.remove_prefix(fin + CierraBloque.size());
    }
}

}  // namespace

PartoSentencias::PartoSentencias(const Dialecto& d)
    : terminador_(d.R.Terminador),
      abre_(d.R.Comentarios ? d.R.ComentarioAbre : std::string_view{}),
      cierra_(d.R.ComentarioCierra),
      comillaAbre_(d.R.ComillaAbre),
      comillaCierra_(d.R.ComillaCierra),
      // Where the engine reads backslash escapes, "\'" stays inside the literal.
      escapes_(!d.Literales.Escapes.empty())
{
}

void PartoSentencias::Termino(std::vector<std::string>& sentencias)
{
    std::string s = Recortado(actual_);
    // A statement of only blanks or comments, such as the text between two terminators, is
    // dropped.
    if (!SoloComentarios(s)) sentencias.push_back(std::move(s));
    actual_.clear();
}

std::size_t PartoSentencias::Leo(std::string_view t, std::vector<std::string>& sentencias)
{
    const auto Empieza = [&](std::string_view m) { return !m.empty() && t.starts_with(m); };
    // The text ends inside what may still become the mark `m`.
    const auto Cortada = [&](std::string_view m) { return t.size() < m.size() && m.starts_with(t); };
    const char c = t.front();
    switch (estado_) {
    case Estado::Sentencia:
        // These checks come before the matches, so that a mark whose first characters end the
        // piece is left unread rather than taken as plain text. An empty mark (abre_ when the
        // engine has no comments) is never cut and never matched.
        if (Cortada(abre_) || Cortada(terminador_) || Cortada(AbreBloque)) return 0;
        if (Empieza(abre_)) {
            estado_ = Estado::Comentario;
            // A comment stands between two words as a blank would.
            if (!actual_.empty() && !Blanco(actual_.back())) actual_ += ' ';
            return abre_.size();
        }
        if (Empieza(terminador_)) {
            Termino(sentencias);
            return terminador_.size();
        }
        if (Empieza(AbreBloque)) {
            estado_ = Estado::Bloque;
            actual_ += AbreBloque;
            return AbreBloque.size();
        }
        if (c == '\'') estado_ = Estado::Literal;
        else if (c == comillaAbre_) estado_ = Estado::Nombre;
        actual_ += c;
        return 1;
    case Estado::Comentario:
        // A comment with no closing mark runs to the end of the line, and that newline is kept in
        // the statement.
        if (cierra_.empty()) {
            if (c == '\n') {
                estado_ = Estado::Sentencia;
                actual_ += c;
            }
            return 1;
        }
        if (Cortada(cierra_)) return 0;
        if (!Empieza(cierra_)) return 1;
        estado_ = Estado::Sentencia;
        return cierra_.size();
    case Estado::Bloque:
        if (Cortada(CierraBloque)) return 0;
        if (Empieza(CierraBloque)) {
            estado_ = Estado::Sentencia;
            actual_ += CierraBloque;
            return CierraBloque.size();
        }
        actual_ += c;
        return 1;
    // The character after a backslash is taken as is, even a quote, and reading returns to the
    // literal.
    case Estado::Escape:
        actual_ += c;
        estado_ = Estado::Literal;
        return 1;
    case Estado::Literal:
    case Estado::Nombre:
        break;
    }
    // Inside a literal the closing character is '\'', and inside a quoted name it is the dialect's
    // closing quote. Backslash escapes apply only to literals.
    const char cierre = estado_ == Estado::Literal ? '\'' : comillaCierra_;
    if (estado_ == Estado::Literal && escapes_ && c == '\\') estado_ = Estado::Escape;
    if (c == cierre) {
        // A doubled quote stays inside.
        if (t.size() == 1) return 0;
        if (t[1] == cierre) {
            actual_.append(2, c);
            return 2;
        }
        estado_ = Estado::Sentencia;
    }
    actual_ += c;
    return 1;
}

void PartoSentencias::Agrego(std::string_view nuevo, std::vector<std::string>& sentencias)
{
    // What was cut at the end of the last piece is read again with this one.
    pendiente_ += nuevo;
    std::size_t i = 0;
    while (i < pendiente_.size()) {
        const std::size_t leidos = Leo(std::string_view(pendiente_).substr(i), sentencias);
        // Nothing was read, so the rest of the text waits in pendiente_ for the next piece.
        if (leidos == 0) break;
        i += leidos;
    }
    pendiente_.erase(0, i);
}

std::string PartoSentencias::Resto() const
{
    // When the text ended inside a comment, the text still waiting is comment and is left out.
    // Otherwise, what was cut at the end is part of the tail.
    std::string s = Recortado(estado_ == Estado::Comentario ? actual_ : actual_ + pendiente_);
    return SoloComentarios(s) ? std::string() : s;
}

std::vector<std::string> Sentencias(const Dialecto& d, std::string_view texto)
{
    PartoSentencias p(d);
    std::vector<std::string> r;
    p.Agrego(texto, r);
    if (std::string resto = p.Resto(); !resto.empty()) r.push_back(std::move(resto));
    return r;
}

}  // namespace tarvilo
