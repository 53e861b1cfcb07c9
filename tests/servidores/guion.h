// A script as the servers read it: its statements, with the lines they span,
// and its comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvilo::prueba {

struct Sentencia {
    int Desde = 0, Hasta = 0;  // lines, from 1: of its first character and of its ";"
    std::string Texto;         // from its first character to its ";", without CR
};

struct Guion {
    std::vector<Sentencia> Sentencias;
    std::vector<std::string> Comentarios;  // the text inside each comment, trimmed
};

Guion Analizo(std::string_view texto);

// The statement that a server's report of line `linea` points at: the first
// one that ends on that line or after it. None for a line past the end.
const Sentencia* SentenciaEn(const Guion& guion, int linea);

// The text of a statement's `linea`-th line (from 1), empty past its end.
std::string LineaDe(const Sentencia& s, int linea);

}  // namespace tarvilo::prueba
