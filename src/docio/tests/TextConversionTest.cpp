// Captions read from a stream into texts of the drawing: blank ones dropped, runs, characters,
// rotation and own justification taken over.
#include <gtest/gtest.h>

#include "docio/tests/ReadStandIns.h"
#include "framework/AppFrame.h"
#include "text/SVText.h"

using docio_test::Bytes;
using standin::PointAt;

namespace {

class TextConversion : public standin::ReadFixture {
protected:
    void SetUp() override {
        ReadFixture::SetUp();
        Docio_ReadServices().text = nullptr; // the reader's own text converter
        savedTwips_ = App_TwipsPerPixel();
        // The scale is shared beyond this fixture, so SetUp keeps the old value and TearDown puts
        // it back. Font sizes depend on it.
        App_SetTwipsPerPixel(15.0);
    }
    void TearDown() override {
        App_SetTwipsPerPixel(savedTwips_);
        ReadFixture::TearDown();
    }
    std::vector<SVText*> Captions() {
        std::vector<SVText*> texts;
        for (SVObject* object : Drawing().KindList(SVObjectKind::Text))
            if (!object->IsDeleted()) texts.push_back(static_cast<SVText*>(object));
        return texts;
    }
    double savedTwips_ = 0;
};

// A 16-bit run count comes first, then the runs, then the characters. The count is not checked
// against the runs, so the caller keeps the two in step.
std::string Payload(const std::string& runs, int count, const std::string& characters) {
    return Bytes().u16(static_cast<unsigned>(count)).raw(runs).raw(characters).str();
}

TEST_F(TextConversion, CaptionTakesItsRunsCharactersAndSettings) {
    // Start 3, face 1, size 200 and colour 0xFFFF. The size comes back as 200 / 20 * 15 = 150.0,
    // and the colour as 3.
    const std::string run = Bytes().u16(3).u16(2).u16(1).u16(200).u16(0xFFFF).str();
    Bytes b = standin::Begin();
    // Trailing blanks go but leading ones stay, so the run's start of 3 still points at the H.
    b.object(SVXObj::Text, 5).prop(SVXProp::p, PointAt(10, 20)).prop(SVXProp::Text, Payload(run, 1, "  CH3 \t\n"))
        .prop32(SVXProp::RotationAngle, static_cast<uint32_t>(22.5 * 65536)).prop16(SVXProp::Justification, 0xFFFF)
        .end();
    b.object(SVXObj::Text, 6).prop(SVXProp::Text, Payload("", 0, " \r\n ")).end();
    ASSERT_EQ(ConvertPage(standin::End(b)), 0);
    const std::vector<SVText*> texts = Captions();
    ASSERT_EQ(texts.size(), 1u) << "the blank caption is dropped";
    SVText* text = texts[0];
    EXPECT_EQ(text->Text(), "  CH3");
    EXPECT_EQ(text->ID(), 5);
    EXPECT_EQ(text->Position(), (DPoint{200.0, 400.0}));
    // 22.5 in 16.16 fixed point rounds up to 23; cutting it off would give 22.
    EXPECT_EQ(text->Rotation(), 23);
    EXPECT_EQ(text->JustificationSetting(), -1);
    const auto& runs = text->StyleRuns();
    ASSERT_EQ(runs.size(), 2u) << "a default run at 0 before the first run at 3";
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[1].start, 3);
    EXPECT_DOUBLE_EQ(runs[1].size, 150.0);
    EXPECT_EQ(runs[1].face, 1);
    EXPECT_EQ(runs[1].color, 3);
}

// A blank text is dropped and the read succeeds, but a text object without the property stops the
// read with an error.
TEST_F(TextConversion, TextWithoutTextPropertyFailsTheRead) {
    Bytes b = standin::Begin();
    b.object(SVXObj::Text, 5).prop(SVXProp::p, PointAt(10, 20)).end();
    EXPECT_EQ(ConvertPage(standin::End(b)), paramErr);
}

} // namespace
