#include "plat/ui/View.h"
#include <immintrin.h>
#include <cstring>
#include "Local.h"
