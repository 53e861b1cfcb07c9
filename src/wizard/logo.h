// The pictures of the wizard: the maker's logo and the folder of the
// picture buttons, drawn rather than shipped.
#pragma once

#include <QPixmap>

namespace tarvilo {

// The sizes, in pixels, at which the logo is also the program's icon.
inline constexpr int LadosIcono[] = {16, 22, 24, 32, 48, 64, 128, 256};

QPixmap DibujoLogo(int lado);
QPixmap DibujoCarpeta(int lado);

}  // namespace tarvilo
