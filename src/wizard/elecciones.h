// The small dialog where the user picks, among the tables or the saved
// queries, those an option of the run takes.
#pragma once

#include <QDialog>
#include <QString>

#include <set>
#include <string>
#include <vector>

class QListWidget;

namespace tarvilo {

// One line of the list: Motivo, when not empty, says why it cannot be picked.
struct OpcionEleccion {
    QString Nombre;
    QString Motivo;
};

class DialogoEleccion : public QDialog {
    Q_OBJECT

public:
    // `fuera`: the upper-cased names left unticked.
    DialogoEleccion(QWidget* padre, const QString& titulo, const QString& indicacion,
                    const std::vector<OpcionEleccion>& opciones, const std::set<std::string>& fuera);

    // The upper-cased names of those that could be ticked and are not.
    std::set<std::string> Fuera() const;

    QListWidget* Lista = nullptr;
};

}  // namespace tarvilo
