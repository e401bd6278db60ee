// The entry of the catalogue store's library (libgaussbench-data.so), which
// the program loads while its main window is built.
#include "TDm.h"

extern "C" Q_DECL_EXPORT gb::data::TCatalogue* gaussbench_new_catalogue() { return new gb::data::TDm; }
