// Objects: classes and kinds, ownership, references that turn invalid, and the constructor and
// destructor events around creation by class name.

#include "runtime/object/object.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"
#include "runtime/object/system_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

class u_part : public rt::NonVisualObject {
public:
    void constructor() { g_log.push_back(name() + ".constructor"); }
    void destructor() { g_log.push_back(name() + ".destructor"); }
};

// A container whose C++ constructor makes its parts, as a window makes its controls.
class u_box : public u_part {
public:
    u_box() {
        set_name("box");
        seen_class_in_constructor = class_name();
        for (const char* n : {"a", "b"}) {
            auto part = rt::create_object_as<u_part>("u_part");
            part->set_name(n);
            add_child(std::move(part));
        }
    }
    std::string seen_class_in_constructor;
};

class ObjectTest : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        runtime.libraries().add("test", [](rt::Library& lib) {
            lib.add_class<u_part>("u_part", "nonvisualobject")
                .event("constructor", &u_part::constructor)
                .event("destructor", &u_part::destructor);
            lib.add_class<u_box>("u_box", "u_part");
        });
    }
    rt::Runtime runtime;
};

TEST_F(ObjectTest, ClassChainAndKindTests) {
    auto box = rt::create_object("U_Box");
    EXPECT_EQ(box->class_name(), "u_box");
    EXPECT_EQ(box->ancestors(),
              (std::vector<std::string>{"u_box", "u_part", "nonvisualobject", "powerobject"}));
    EXPECT_TRUE(box->is_a("NonVisualObject"));
    EXPECT_FALSE(box->is_a("window"));
    EXPECT_EQ(static_cast<u_box&>(*box).seen_class_in_constructor, "u_box");
    // The untyped value names an object's class in lower case.
    EXPECT_EQ(rt::Value(box->ref()).class_name(), "u_box");

    rt::Object* a = box->child("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), box.get());
    EXPECT_EQ(a->parent_of_kind("u_box"), box.get());
    EXPECT_EQ(a->parent_of_kind("window"), nullptr);
    ASSERT_EQ(box->children().size(), 2u);
    EXPECT_EQ(box->children()[1]->name(), "b");
}

TEST_F(ObjectTest, ConstructorEventsRunOnceTheWholeTreeExistsChildrenFirst) {
    auto box = rt::create_object("u_box");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.constructor", "b.constructor", "box.constructor"}));

    g_log.clear();
    rt::destroy_object(std::move(box));
    EXPECT_EQ(g_log, (std::vector<std::string>{"box.destructor", "a.destructor", "b.destructor"}));
}

TEST_F(ObjectTest, ReferenceTurnsInvalidWithItsObjectAndWithItsParent) {
    auto box = rt::create_object("u_box");
    rt::ObjectRef box_ref = box->ref();
    rt::ObjectRef a_ref = box->child("a")->ref();
    rt::ObjectRef b_ref = box->child("b")->ref();
    EXPECT_TRUE(rt::is_valid(a_ref));
    EXPECT_EQ(a_ref.get(), box->child("a"));

    box->destroy_child(*box->child("a"));
    EXPECT_FALSE(rt::is_valid(a_ref));
    EXPECT_TRUE(rt::is_valid(b_ref));
    EXPECT_EQ(box->children().size(), 1u);

    box.reset(); // freed without events, as at the end of the run
    EXPECT_FALSE(rt::is_valid(box_ref));
    EXPECT_FALSE(rt::is_valid(b_ref));
    EXPECT_EQ(b_ref, rt::ObjectRef());
}

TEST_F(ObjectTest, ReleasedChildKeepsLivingWithItsNewOwner) {
    auto box = rt::create_object("u_box");
    rt::ObjectRef b_ref = box->child("b")->ref();
    std::unique_ptr<rt::Object> b = box->release_child(*box->child("b"));
    EXPECT_EQ(b->parent(), nullptr);
    box.reset();
    EXPECT_TRUE(rt::is_valid(b_ref));
}

TEST_F(ObjectTest, UnknownOrAbstractClassOrWrongKindIsARunTimeError) {
    EXPECT_THROW(rt::create_object("u_missing"), rt::RuntimeError);
    EXPECT_THROW(rt::create_object("powerobject"), rt::RuntimeError);
    EXPECT_THROW(rt::create_object_as<u_box>("u_part"), rt::RuntimeError);
    // The refused object was destroyed properly, with its events.
    EXPECT_EQ(g_log.back(), ".destructor");
}

// A part made in place: its constructor events see their parent; inside an outer creation they
// wait for the whole tree.
class u_sees_parent : public u_part {
public:
    void constructor() {
        g_log.push_back(name() + ".constructor under " + (parent() != nullptr ? parent()->name() : "nothing"));
    }
};

TEST_F(ObjectTest, ChildCreatedInPlaceRunsItsConstructorsThere) {
    runtime.libraries().add("more", [](rt::Library& lib) {
        lib.add_class<u_sees_parent>("u_sees_parent", "u_part").event("constructor", &u_sees_parent::constructor);
    });
    auto box = rt::create_object("u_box");
    g_log.clear();
    rt::Object& c = rt::create_child(*box, "u_sees_parent", "c");
    EXPECT_EQ(box->children().back().get(), &c);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.constructor under box"}));

    g_log.clear();
    EXPECT_THROW(rt::create_child_as<u_box>(*box, "u_part", "d"), rt::RuntimeError);
    EXPECT_EQ(box->children().size(), 3u); // a, b, c: nothing added
    EXPECT_TRUE(g_log.empty());            // no constructor ran, so no destructor either
}

TEST_F(ObjectTest, MakeObjectByCppType) {
    auto part = rt::make_object<u_part>();
    EXPECT_EQ(part->class_name(), "u_part");
    EXPECT_EQ(g_log, (std::vector<std::string>{".constructor"}));
}

} // namespace
