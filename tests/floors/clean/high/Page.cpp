#include "low/Model.h"
#include "plat/ui/View.h"
