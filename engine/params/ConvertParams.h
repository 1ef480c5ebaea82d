// Parameter records of the convert-and-scale effect.
#pragma once

#include <cstdint>
