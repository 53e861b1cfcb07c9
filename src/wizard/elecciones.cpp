/*
 * Builds a checklist dialog with one entry per option and reads back which names were left out. An
 * option that carries a Motivo is shown greyed and unticked, with the reason beside it. Any other
 * option starts ticked unless its Mayusculas form is among the `fuera` names passed in. Fuera
 * collects, again through Mayusculas, the names of the tickable entries that are not ticked.
 * Greyed entries never appear in that result.
 */
#include "wizard/elecciones.h"

#include "model/esquema.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvilo {

namespace {

// Adds one entry for the option to the list and returns it; the list owns the entry.
QListWidgetItem* CreoEntrada(const OpcionEleccion& o, const std::set<std::string>& fuera, QListWidget* lista)
{
    if (!o.Motivo.isEmpty()) {
        // Unticked and greyed, with the reason beside it.
        auto* entrada = new QListWidgetItem(o.Nombre + QStringLiteral(" — ") + o.Motivo, lista);
        // The shown text may carry the reason, so the bare name is kept under Qt::UserRole for
        // Fuera to read.
        entrada->setData(Qt::UserRole, o.Nombre);
        // Selectable only: without the enabled and user-checkable flags, the entry cannot be
        // ticked, and MarcoTodas and Fuera pass over it.
        entrada->setFlags(Qt::ItemIsSelectable);
        entrada->setCheckState(Qt::Unchecked);
        entrada->setToolTip(o.Motivo);
        return entrada;
    }
    auto* entrada = new QListWidgetItem(o.Nombre, lista);
    entrada->setData(Qt::UserRole, o.Nombre);
    entrada->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The name is compared in its Mayusculas form, so "Clientes" is found in `fuera` under the
    // same form Fuera stores.
    entrada->setCheckState(fuera.contains(Mayusculas(o.Nombre.toStdString())) ? Qt::Unchecked : Qt::Checked);
    return entrada;
}

void MarcoTodas(QListWidget& lista, Qt::CheckState estado)
{
    // Ticks or unticks only entries the user could change themselves, leaving greyed ones
    // unticked.
    for (int i = 0; i < lista.count(); ++i)
        if (lista.item(i)->flags() & Qt::ItemIsUserCheckable) lista.item(i)->setCheckState(estado);
}

}  // namespace

DialogoEleccion::DialogoEleccion(QWidget* padre, const QString& titulo, const QString& indicacion,
                                 const std::vector<OpcionEleccion>& opciones, const std::set<std::string>& fuera)
    : QDialog(padre)
{
    setWindowTitle(titulo);
    auto* etiqueta = new QLabel(indicacion, this);
    etiqueta->setWordWrap(true);
    Lista = new QListWidget(this);
    etiqueta->setBuddy(Lista);
    for (const OpcionEleccion& o : opciones) CreoEntrada(o, fuera, Lista);
    // The first entry becomes current, so the keyboard can act on the list at once; an empty list
    // gets no current row.
    if (Lista->count() > 0) Lista->setCurrentRow(0);

    auto* marcar = new QPushButton(QStringLiteral("&Marcar Todas"), this);
    auto* desmarcar = new QPushButton(QStringLiteral("&Desmarcar Todas"), this);
    connect(marcar, &QPushButton::clicked, this, [this] { MarcoTodas(*Lista, Qt::Checked); });
    connect(desmarcar, &QPushButton::clicked, this, [this] { MarcoTodas(*Lista, Qt::Unchecked); });
    auto* botones = new QDialogButtonBox(this);
    botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* marcas = new QHBoxLayout;
    marcas->addWidget(marcar);
    marcas->addWidget(desmarcar);
    marcas->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(etiqueta);
    columna->addWidget(Lista);
    columna->addLayout(marcas);
    columna->addWidget(botones);
    resize(480, 360);
}

std::set<std::string> DialogoEleccion::Fuera() const
{
    std::set<std::string> fuera;
    for (int i = 0; i < Lista->count(); ++i) {
        const QListWidgetItem* entrada = Lista->item(i);
        if ((entrada->flags() & Qt::ItemIsUserCheckable) && entrada->checkState() != Qt::Checked)
            fuera.insert(Mayusculas(entrada->data(Qt::UserRole).toString().toStdString()));
    }
    return fuera;
}

}  // namespace tarvilo
