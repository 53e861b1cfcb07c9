#include "tarvilo.h"

#include "arnes.h"
#include "model/esquema_json.h"
#include "generator/motores/registro.h"

#include <map>
#include <stdexcept>

namespace tarvilo::prueba {

namespace fs = std::filesystem;

Salida CorroTarvilo(std::vector<std::string> args, const std::string& password, std::vector<std::string> entorno)
{
    args.insert(args.begin(), TARVILO_CLI);
    Orden o{args};
    o.Entorno = std::move(entorno);
    o.Limite = std::chrono::seconds(280);
    if (!password.empty()) o.Entorno.push_back("TARVILO_PASSWORD=" + password);
    return Arnes::Uno().Corro(o);
}

namespace {

Salida Corro(std::vector<std::string> args, const std::string& password) { return CorroTarvilo(std::move(args), password); }

void Compruebo(const Salida& s, const std::string& que)
{
    if (s.Estado != 0 || s.Vencida)
        throw std::runtime_error("tarvilo-cli " + que + " falló (" + std::to_string(s.Estado) + "):\n" + s.Err);
}

}  // namespace

bool AceptaModern()
{
    static const bool acepta = Corro({"generate", "--help"}, "").Out.find("--modern") != std::string::npos;
    return acepta;
}

namespace {

const EsquemaBase& Descrito(const fs::path& base, const std::string& password)
{
    static std::map<fs::path, EsquemaBase> hechos;
    auto hecho = hechos.find(base);
    if (hecho != hechos.end()) return hecho->second;
    const Salida s = Corro({"describe", base.string()}, password);
    Compruebo(s, "describe " + base.string());
    EsquemaBase esquema = EsquemaDesdeJson(s.Out);
    for (TableDef& t : esquema.Tablas) t.Name = NombreLista(t.Name);
    for (Relation& r : esquema.Relaciones) {
        r.Table = NombreLista(r.Table);
        r.ForeignTable = NombreLista(r.ForeignTable);
    }
    return hechos[base] = std::move(esquema);
}

}  // namespace

std::vector<TableDef> EsquemaDe(const fs::path& base, const std::string& password)
{
    return Descrito(base, password).Tablas;
}

std::vector<Relation> RelacionesDe(const fs::path& base, const std::string& password)
{
    return Descrito(base, password).Relaciones;
}

bool SiempreActual(int motor) { return Rasgos(motor, Version::Original).ConservaAccess; }

Guiones Genero(const fs::path& base, const std::string& password, int motor, const fs::path& carpeta,
               const std::vector<std::string>& opciones)
{
    const fs::path datos = carpeta / std::string(MotorDe(motor).Archivo.Valor);
    std::vector<std::string> args{"generate", base.string(), "--engine",
                                  std::to_string(motor) + "=" + datos.string(), "--overwrite"};
    args.insert(args.end(), opciones.begin(), opciones.end());
    Compruebo(Corro(args, password), "generate " + base.string());
    // Whatever else it wrote beside the data file is the index file.
    Guiones g{datos, std::nullopt};
    for (const auto& e : fs::directory_iterator(carpeta)) {
        if (e.path() == datos) continue;
        if (g.Indices) throw std::runtime_error("tarvilo-cli escribió más de un archivo de índices en " + carpeta.string());
        g.Indices = e.path();
    }
    return g;
}

}  // namespace tarvilo::prueba
