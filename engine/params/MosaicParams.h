#pragma once

// Declared only until its effect is built.
struct MosaicParams;
