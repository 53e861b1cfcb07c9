#include "generator/nombres.h"

#include "generator/rasgos.h"
#include "model/esquema.h"

namespace tarvilo {

std::string Duplicar(std::string_view texto, char c)
{
    std::string r;
    r.reserve(texto.size() + 2);
    for (char x : texto) {
        r += x;
        if (x == c) r += c;
    }
    return r;
}

std::string Citado(int cual, std::string_view nombre)
{
    const RasgosMotor& r = Rasgos(cual);
    return r.ComillaAbre + Duplicar(Mayusculas(nombre), r.ComillaCierra) + r.ComillaCierra;
}

std::string Identificador(int cual, std::string_view nombre)
{
    std::string mayus = Mayusculas(nombre);
    if (EsIdentificadorSimple(mayus)) return mayus;
    return Citado(cual, mayus);
}

std::string NombreSecuencia(std::string_view tabla, std::string_view campo)
{
    std::string nombre(tabla);
    nombre += '_';
    nombre += campo;
    return nombre;
}

}  // namespace tarvilo
