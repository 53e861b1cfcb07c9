#include "access/origen_access.h"
#include "wizard/capturas.h"
#include "wizard/dialogos.h"
#include "wizard/editor/abro_editor.h"
#include "wizard/form1.h"
#include "wizard/traducciones.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tarvilo::CargoTraduccionesQt(app);
    tarvilo::OrigenAccess origen;

    // Only the README's pictures are made from the command line.
    const QStringList argumentos = QApplication::arguments();
    if (argumentos.size() == 4 && argumentos[1] == QStringLiteral("--capturas"))
        return tarvilo::GuardoCapturas(origen, argumentos[2], argumentos[3]);

    tarvilo::DialogosQt dialogos;
    tarvilo::Form1 form(origen, dialogos);
    form.AbroEditor = [&form](int cual) { tarvilo::AbroEditorEquivalencias(&form, cual); };
    form.show();
    return QApplication::exec();
}
