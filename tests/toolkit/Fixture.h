// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace tktest {

// A fresh headless application with an empty 660x440 main form for every test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        app().initialize(tk::Application::Mode::Headless);
        form = std::make_unique<tk::Form>(660, 440, u"Quillmarsh");
        app().setMainForm(form.get());
    }
    void TearDown() override { form.reset(); }
    static tk::Application& app() { return tk::Application::instance(); }

    std::unique_ptr<tk::Form> form;
};

}  // namespace tktest
