#include "access/relaciones.h"

#include <algorithm>
#include <unordered_map>

namespace tarvilo {

std::vector<Relation> ArmoRelaciones(const std::vector<FilaRelacion>& filas)
{
    std::vector<std::vector<const FilaRelacion*>> grupos;
    std::unordered_map<std::string, std::size_t> porNombre;
    for (const FilaRelacion& f : filas) {
        const auto [it, nuevo] = porNombre.try_emplace(Mayusculas(f.Nombre), grupos.size());
        if (nuevo) grupos.emplace_back();
        grupos[it->second].push_back(&f);
    }
    std::vector<Relation> relaciones;
    for (auto& grupo : grupos) {
        std::stable_sort(grupo.begin(), grupo.end(),
                         [](const FilaRelacion* a, const FilaRelacion* b) { return a->Orden < b->Orden; });
        const FilaRelacion& primera = *grupo.front();
        Relation r{primera.Nombre, primera.TablaReferida, primera.Tabla, primera.Grbit, {}};
        for (const FilaRelacion* f : grupo) r.Fields.push_back({f->ColumnaReferida, f->Columna});
        relaciones.push_back(std::move(r));
    }
    return relaciones;
}

}  // namespace tarvilo
