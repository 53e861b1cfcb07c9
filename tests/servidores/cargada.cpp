#include "cargada.h"

#include "comparacion.h"
#include "fixtures.h"
#include "guion.h"
#include "tarvilo.h"
#include "copias.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace tarvilo::prueba {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ComentariosDe(const Guiones& g)
{
    std::vector<std::string> c = Analizo(LeoTexto(g.Datos)).Comentarios;
    if (g.Indices) {
        const auto mas = Analizo(LeoTexto(*g.Indices)).Comentarios;
        c.insert(c.end(), mas.begin(), mas.end());
    }
    return c;
}

std::string Carpeta(const std::string& servidor, std::string_view fixture, const std::vector<std::string>& opciones)
{
    std::string n = servidor + "_" + std::string(fixture);
    for (const std::string& o : opciones) n += o;
    for (char& c : n)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
    return n;
}

}  // namespace

std::string Cargada::Tabla(std::string_view access) const
{
    const std::string clave = MayusculaUno(access);
    for (const TablaServidor& t : Tablas)
        if (MayusculaUno(t.Nombre) == clave) return t.Nombre;
    return {};
}

std::string Cargada::Columna(std::string_view tabla, std::string_view columna) const
{
    const std::string nombre = Tabla(tabla);
    const std::string clave = MayusculaUno(columna);
    for (const TablaServidor& t : Tablas)
        if (t.Nombre == nombre)
            for (const ColumnaServidor& c : t.Columnas)
                if (MayusculaUno(c.Nombre) == clave) return c.Nombre;
    return {};
}

std::string Cargada::Cito(const std::string& nombre) const
{
    return Motor == 5 ? "`" + nombre + "`" : "\"" + nombre + "\"";
}

Resultado Cargada::Cambio(std::string sql) const
{
    if (Motor == 6) sql += "COMMIT;\n";
    return S->Ejecuto(Base, sql);
}

const Cargada& CargoFixture(Servidor& servidor, std::string_view fixture, std::string_view password,
                            const std::vector<std::string>& opciones)
{
    static std::map<std::string, std::unique_ptr<Cargada>> hechas;
    const std::string clave = Carpeta(servidor.Nombre(), fixture, opciones);
    auto& hecha = hechas[clave];
    if (hecha) return *hecha;
    auto c = std::make_unique<Cargada>();
    c->S = &servidor;
    c->Motor = servidor.Motor();
    const fs::path ruta = CarpetaFixtures() / std::string(fixture);
    const std::string clave_(password);
    const Guiones g = Genero(ruta, clave_, c->Motor, Arnes::Uno().CarpetaNueva("cargada_" + clave), opciones);
    c->Access = EsquemaDe(ruta, clave_);
    c->Comentarios = ComentariosDe(g);
    c->Base = servidor.CreoBase();
    c->Carga = servidor.CargoScript(c->Base, g.Datos);
    if (c->Carga.Ok && g.Indices) c->Carga = servidor.CargoScript(c->Base, *g.Indices);
    if (c->Carga.Ok) c->Tablas = servidor.LeoCatalogo(c->Base);
    hecha = std::move(c);
    return *hecha;
}

}  // namespace tarvilo::prueba
