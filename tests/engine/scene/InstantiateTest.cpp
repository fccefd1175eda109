// Copies of templates: the whole subtree with every component, references into the subtree
// pointed at the copy, references out of it kept, and the copies' handlers in the right order.
#include "SceneTestSupport.h"

#include "engine/ui/Widgets.h"

namespace engine::test {
namespace {

// Template "Row" > ("Label" with Text, "Icon" inactive with Image); the row's recorder refers to
// itself, its label and an object outside the template, the label's to the icon and the outside.
class InstantiateTest : public SceneFixture {
protected:
    InstantiateTest() {
        outside = Make("Outside");
        row = Make("Row");
        row->SetTag("Row");
        row->transform.position = {1.0f, 2.0f, 3.0f};
        label = Make("Label", row);
        label->AddComponent<Text>()->text = "hello";
        Object* icon = Make("Icon", row);
        icon->AddComponent<Image>()->fillAmount = 0.25f;
        icon->SetActive(false);
        rowRecorder = row->AddComponent<Recorder>(&journal);
        rowRecorder->target = label;
        rowRecorder->others = {row, outside, label->Child(0)};
        Recorder* labelRecorder = label->AddComponent<Recorder>(&journal);
        labelRecorder->target = outside;
        labelRecorder->others = {icon}; // a child's reference to another object of the template
        list = Make("List");
    }

    Object* outside;
    Object* row;
    Object* label;
    Object* list;
    Recorder* rowRecorder;
};

TEST_F(InstantiateTest, CopiesTheSubtreeWithEveryComponent) {
    Run();
    Object* copy = scene->Instantiate(*row, list);
    ASSERT_NE(copy, row);
    EXPECT_EQ(copy->Parent(), list);
    EXPECT_EQ(copy->Name(), "Row");
    EXPECT_EQ(copy->Tag(), "Row");
    EXPECT_EQ(copy->transform.position, row->transform.position);
    ASSERT_EQ(copy->ChildCount(), 2u);
    Object* copiedLabel = copy->Child(0);
    Object* copiedIcon = copy->Child(1);
    EXPECT_EQ(copiedLabel->Name(), "Label");
    ASSERT_NE(copiedLabel->GetComponent<Text>(), nullptr);
    EXPECT_NE(copiedLabel->GetComponent<Text>(), label->GetComponent<Text>());
    EXPECT_EQ(copiedLabel->GetComponent<Text>()->text, "hello");
    EXPECT_FALSE(copiedIcon->ActiveSelf());
    ASSERT_NE(copiedIcon->GetComponent<Image>(), nullptr);
    EXPECT_EQ(copiedIcon->GetComponent<Image>()->fillAmount, 0.25f);
    EXPECT_EQ(copy->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(scene->ObjectCount(), 8u);
    // The template is untouched.
    EXPECT_EQ(row->Parent(), nullptr);
    EXPECT_EQ(row->ChildCount(), 2u);
}

TEST_F(InstantiateTest, ReferencesIntoTheCopyPointAtTheCopyAndOthersStay) {
    Run();
    Object* copy = scene->Instantiate(*row);
    Recorder* r = copy->GetComponent<Recorder>();
    EXPECT_EQ(r->target.Get(), copy->Child(0));
    ASSERT_EQ(r->others.size(), 3u);
    EXPECT_EQ(r->others[0].Get(), copy);
    EXPECT_EQ(r->others[1].Get(), outside);
    EXPECT_TRUE(r->others[2].IsEmpty()) << "an empty reference stays empty";
    EXPECT_EQ(copy->Child(0)->GetComponent<Recorder>()->target.Get(), outside);
    EXPECT_EQ(copy->Child(0)->GetComponent<Recorder>()->others.at(0).Get(), copy->Child(1));
    // The template's own references are not moved.
    EXPECT_EQ(rowRecorder->target.Get(), label);
    EXPECT_EQ(rowRecorder->others[0].Get(), row);
}

TEST_F(InstantiateTest, CopiesAreEnabledAfterTheirReferencesAreSetAndStartNextFrame) {
    rowRecorder->onEnable = [](Recorder& r) {
        // The copy already points at its own label while it is enabled.
        EXPECT_EQ(r.target->Parent(), r.GetObject());
    };
    Run();
    Frames(1);
    Take();
    Object* copy = nullptr;
    Recorder* spawner = Recorded("Spawner");
    spawner->onUpdate = [&](Recorder&) {
        if (!copy) {
            copy = scene->Instantiate(*row, list);
        }
    };
    Frames(1);
    // Made between frames, the spawner starts in this frame; the copy it makes starts in the next.
    EXPECT_EQ(Take(), (Journal{"Spawner.OnEnable", "Spawner.Start", "Row.Update", "Label.Update",
                               "Spawner.Update", "Row.OnEnable", "Label.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"Row.Start", "Label.Start", "Row.Update", "Label.Update", "Spawner.Update",
                               "Row.Update", "Label.Update"}));
}

TEST_F(InstantiateTest, AnInactiveTemplateMakesInactiveCopies) {
    row->SetActive(false);
    Run();
    Take();
    Object* copy = scene->Instantiate(*row);
    Frames(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene->Find("Label"), nullptr);
    copy->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"Row.OnEnable", "Label.OnEnable"}));
    EXPECT_EQ(copy->GetComponent<Recorder>()->target.Get(), copy->Child(0));
}

TEST_F(InstantiateTest, CopyingBeforeTheSceneRunsCallsNothingUntilItRuns) {
    Object* copy = scene->Instantiate(*row);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(copy->GetComponent<Recorder>()->target.Get(), copy->Child(0));
    Run();
    EXPECT_EQ(Take(), (Journal{"Row.OnEnable", "Label.OnEnable", "Row.OnEnable", "Label.OnEnable"}));
}

TEST_F(InstantiateTest, CopyingUnderItselfCopiesTheSubtreeOnce) {
    Run();
    Object* copy = scene->Instantiate(*row, row);
    EXPECT_EQ(copy->Parent(), row);
    EXPECT_EQ(copy->ChildCount(), 2u);
    ASSERT_EQ(row->ChildCount(), 3u);
    EXPECT_EQ(scene->ObjectCount(), 8u);
    Object* nested = scene->Instantiate(*row, label);
    EXPECT_EQ(nested->ChildCount(), 3u);
    EXPECT_EQ(nested->Child(0)->ChildCount(), 0u) << "the new copy is not copied into itself";
    EXPECT_EQ(nested->GetComponent<Recorder>()->target.Get(), nested->Child(0));
}

TEST_F(InstantiateTest, ACopyOfADestroyedChildIsLeftOut) {
    Run();
    scene->Destroy(label);
    Object* copy = scene->Instantiate(*row);
    ASSERT_EQ(copy->ChildCount(), 1u);
    EXPECT_EQ(copy->Child(0)->Name(), "Icon");
    EXPECT_TRUE(copy->GetComponent<Recorder>()->target.IsEmpty());
}

} // namespace
} // namespace engine::test
