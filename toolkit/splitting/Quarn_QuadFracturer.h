#pragma once
// A fracturer that cuts the alpha texture into quadrilaterals: starting from one quad covering
// the texture it cuts the largest quad in two, Count times, at randomly jittered points, then
// rasterises every quad as two triangles into a group of the split builder, in list order. Every
// pixel inside a quad joins its group, transparent ones too; pixels on a cut line may join two.
#include <vector>

#include "toolkit/splitting/Quarn_Fracturer.h"
#include "toolkit/splitting/Quarn_Quad.h"

class Quarn_QuadFracturer : public Quarn_Fracturer {
public:
    /// How far cut points stray from the middle of their side, as a fraction of it (editor range
    /// 0 to 0.5): 0 cuts at exactly half, 0.5 anywhere along it. Default 0.25.
    float Irregularity = 0.25f;

    /// The quads of the fracture in progress (shared by all quad fracturers).
    static inline std::vector<Quarn_Quad> quads;

    static void describe(engine::TypeBuilder<Quarn_QuadFracturer>& t);

protected:
    void DoFracture() override;

private:
    /// Replaces the first quad of the largest Size by its two halves, appended at the end.
    void SplitLargest();
};
