#include "guion.h"

#include <algorithm>

namespace tarvilo::prueba {

namespace {

std::string Recorto(std::string_view t)
{
    const auto i = t.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return {};
    return std::string(t.substr(i, t.find_last_not_of(" \t\r\n") - i + 1));
}

class Lector {
public:
    explicit Lector(std::string_view t) : t_(t) {}

    Guion Leo()
    {
        while (i_ < t_.size()) {
            if (Empieza("/*"))
                Comentario("*/", 2);
            else if (Empieza("--"))
                Comentario("\n", 2);
            else if (t_[i_] == '\'' || t_[i_] == '"' || t_[i_] == '`')
                Cita(t_[i_]);
            else if (t_[i_] == ';') {
                Avanzo();
                Cierro();
            } else
                Avanzo();
        }
        if (desde_ != 0) Cierro();
        return std::move(g_);
    }

private:
    bool Empieza(std::string_view s) const { return t_.substr(i_, s.size()) == s; }

    // One character into the open statement (opening one at the first that is
    // not blank), counting lines.
    void Avanzo()
    {
        const char c = t_[i_++];
        if (desde_ == 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            desde_ = linea_;
            inicio_ = i_ - 1;
        }
        if (c == '\n') ++linea_;
    }

    void Comentario(std::string_view fin, std::size_t marca)
    {
        const std::size_t cuerpo = i_ + marca;
        std::size_t final = t_.find(fin, cuerpo);
        if (final == std::string_view::npos) final = t_.size();
        g_.Comentarios.push_back(Recorto(t_.substr(cuerpo, final - cuerpo)));
        const std::size_t hasta = std::min(t_.size(), final + (fin == "\n" ? 0 : fin.size()));
        while (i_ < hasta) {
            if (t_[i_] == '\n') ++linea_;
            ++i_;
        }
    }

    void Cita(char comilla)
    {
        Avanzo();
        while (i_ < t_.size() && t_[i_] != comilla) Avanzo();
        if (i_ < t_.size()) Avanzo();
    }

    void Cierro()
    {
        std::string texto;
        for (char c : t_.substr(inicio_, i_ - inicio_))
            if (c != '\r') texto += c;
        g_.Sentencias.push_back({desde_, linea_, Recorto(texto)});
        desde_ = 0;
    }

    std::string_view t_;
    std::size_t i_ = 0, inicio_ = 0;
    int linea_ = 1, desde_ = 0;
    Guion g_;
};

}  // namespace

Guion Analizo(std::string_view texto) { return Lector(texto).Leo(); }

const Sentencia* SentenciaEn(const Guion& guion, int linea)
{
    for (const Sentencia& s : guion.Sentencias)
        if (s.Hasta >= linea) return &s;
    return nullptr;
}

std::string LineaDe(const Sentencia& s, int linea)
{
    std::size_t i = 0;
    for (int n = 1; n < linea; ++n) {
        i = s.Texto.find('\n', i);
        if (i == std::string::npos) return {};
        ++i;
    }
    return s.Texto.substr(i, s.Texto.find('\n', i) - i);
}

}  // namespace tarvilo::prueba
