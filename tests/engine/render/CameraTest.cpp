/*
 * Checks the camera's conversion between world and screen points, and which camera counts as the
 * main one. The view tests run for several screen shapes, sizes and camera positions; their
 * fixture sets the screen size and builds the camera from the case. They go there and back in both
 * directions, then compare the centre and corners with positions worked out by hand. The last test
 * switches cameras on and off to see which one is chosen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Screen.h"
#include "support/StepPlatform.h"

using namespace engine;

namespace {

struct ViewCase {
    int width;
    int height;
    float orthographicSize;
    Vector3 cameraPosition;
};

class CameraViewTest : public ::testing::TestWithParam<ViewCase> {
protected:
    void SetUp() override {
        const ViewCase& c = GetParam();
        Screen::SetSize(c.width, c.height);
        GameObject* object = f.scene.CreateObject("Main Camera");
        object->transform().setPosition(c.cameraPosition);
        camera = object->AddComponent<Camera>();
        camera->setOrthographicSize(c.orthographicSize);
    }

    testsupport::SceneFixture f;
    Camera* camera = nullptr;
};

TEST_P(CameraViewTest, WorldAndScreenPointsRoundTrip) {
    for (const Vector3 world :
         {Vector3(0, 0, 0), Vector3(2.5f, -3.25f, 0), Vector3(-7, 11, 4), Vector3(0.1f, 0.2f, -1)}) {
        const Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
        EXPECT_NEAR(back.x, world.x, 1e-4f);
        EXPECT_NEAR(back.y, world.y, 1e-4f);
        // Depth has to come back exactly; only x and y are scaled and may be rounded.
        EXPECT_EQ(back.z, world.z);
    }
    for (const Vector3 screen :
         {Vector3(0, 0, 0), Vector3(17, 923, 0), Vector3(GetParam().width, GetParam().height, 0)}) {
        const Vector3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen));
        // The tolerance is wider in pixels because a world error grows with the scale: at 1920
        // pixels over a height of 2 * 5 units, one unit is 192 pixels.
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
    }
}

TEST_P(CameraViewTest, ScreenCentreAndEdgesMatchTheView) {
    const ViewCase& c = GetParam();
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    const Vector3 centre = camera->ScreenToWorldPoint({w / 2, h / 2, 0});
    EXPECT_NEAR(centre.x, c.cameraPosition.x, 1e-4f);
    EXPECT_NEAR(centre.y, c.cameraPosition.y, 1e-4f);

    // Screen y grows upwards: the top edge is the camera's height plus the orthographic size.
    const Vector3 topRight = camera->ScreenToWorldPoint({w, h, 0});
    EXPECT_NEAR(topRight.y, c.cameraPosition.y + c.orthographicSize, 1e-4f);
    // The orthographic size is half the view's height, and the aspect ratio turns it into half the
    // width: for 1080x1920 and size 5 that is 5 * 1080 / 1920 = 2.8125 to each side.
    EXPECT_NEAR(topRight.x, c.cameraPosition.x + c.orthographicSize * w / h, 1e-4f);
    const Vector3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(bottomLeft.y, c.cameraPosition.y - c.orthographicSize, 1e-4f);
    EXPECT_NEAR(bottomLeft.x, c.cameraPosition.x - c.orthographicSize * w / h, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(AspectRatios, CameraViewTest,
                         ::testing::Values(ViewCase{1080, 1920, 5, {0, 0, -10}},  // phone portrait
                                           ViewCase{1920, 1080, 5, {0, 0, -10}},  // landscape
                                           ViewCase{720, 720, 3.5f, {1.5f, -2, -10}},
                                           ViewCase{1170, 2532, 6.2f, {-4, 8, -10}},  // tall phone
                                           ViewCase{1, 1, 1, {0, 0, 0}}),
                         [](const auto& info) {
                             // The name is made from the screen size alone, and test names must be
                             // unique, so two cases of the same size would clash.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(CameraMainTest, IsTheFirstActiveAndEnabledCameraOfTheRunningScene) {
    testsupport::SceneFixture f;
    EXPECT_EQ(Camera::main(), nullptr);

    // The two unusable cameras are created before the live one, so that order alone would favour
    // them.
    auto* disabled = f.scene.CreateObject("disabled")->AddComponent<Camera>();
    disabled->setEnabled(false);
    GameObject* inactiveObject = f.scene.CreateObject("inactive");
    auto* inactive = inactiveObject->AddComponent<Camera>();
    inactiveObject->SetActive(false);
    // A disabled component and an inactive object each rule a camera out, so there is still no
    // main camera.
    EXPECT_EQ(Camera::main(), nullptr);

    auto* live = f.scene.CreateObject("live")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), live);

    // The choice is made anew as states change and follows creation order, not the order of
    // switching on: inactive takes over from live, then disabled from inactive.
    inactiveObject->SetActive(true);
    EXPECT_EQ(Camera::main(), inactive);
    disabled->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
}

}  // namespace
