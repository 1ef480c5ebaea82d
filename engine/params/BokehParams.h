#pragma once

// A golden-angle spiral of 50 samples whose bright spots bloom into discs. A new instance holds
// 1.0 and 1.0.
struct BokehParams {
    float iBokehSize;    // disc size in percent: the spiral's radius is iBokehSize / 100 * 3
    float iBokehAmount;  // highlight boost in percent (iBokehAmount / 100 * 80); below 0 counts as 0
};
