// A script's text as a live target takes it: one statement at a time,
// without its terminator and without the comment lines the script carries
// for its reader. The text is read as the engine reads it, so that a
// terminator, a quote or a comment mark inside a literal, a quoted name or
// a comment never splits a statement or joins two.
#pragma once

#include "generator/escritores/dialecto.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvilo {

class PartoSentencias {
public:
    explicit PartoSentencias(const Dialecto& d);

    // Reads more of the text; the statements it completes are added to
    // `sentencias`, trimmed, in order. A statement may come in pieces.
    void Agrego(std::string_view texto, std::vector<std::string>& sentencias);
    // What came after the last terminator, trimmed: empty when the text
    // ended with a whole statement.
    std::string Resto() const;

private:
    // Bloque: a /* */ comment that is not the dialect's own, kept in the
    // statement (SQLite keeps a table's comments in its catalog).
    enum class Estado { Sentencia, Literal, Nombre, Comentario, Bloque, Escape };
    // Reads from the start of `t`; how many characters it took, none when
    // `t` ends before they can be told.
    std::size_t Leo(std::string_view t, std::vector<std::string>& sentencias);
    void Termino(std::vector<std::string>& sentencias);

    std::string_view terminador_, abre_, cierra_;
    char comillaAbre_, comillaCierra_;
    bool escapes_;
    Estado estado_ = Estado::Sentencia;
    std::string actual_;
    // Text not read yet: a mark or a doubled quote cut at the end of a piece.
    std::string pendiente_;
};

// Every statement of a whole text.
std::vector<std::string> Sentencias(const Dialecto& d, std::string_view texto);

}  // namespace tarvilo
