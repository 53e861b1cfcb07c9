// libmdb's header, which opens an extern "C" block around its own includes of
// glib and iconv: those must come first or C++ templates end up inside it.
#pragma once

#include <glib.h>
#include <iconv.h>
#include <locale.h>

#include <mdbtools.h>
