// The pictures of the wizard: the maker's logo and the folder of the
// picture buttons, drawn rather than shipped.
#pragma once

#include <QPixmap>

namespace tarvilo {

QPixmap DibujoLogo(int lado);
QPixmap DibujoCarpeta(int lado);

}  // namespace tarvilo
