#include "high/Page.h"
  #  include <sqlite3.h>
#include <FL/Fl.H>
#include <vector>
