// Parameter records of the geometry effects.
#pragma once

#include <cstdint>
