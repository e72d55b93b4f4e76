/*
 * Runs Box2D for one World and keeps it in line with the game's components. Rigidbody2D and
 * Collider2D each get a record, reached through _proxy, that ties the component to its Box2D body
 * or fixtures. A step copies changed transforms into Box2D, finds kinematic trigger overlaps
 * itself, steps Box2D, writes moved bodies back and then drains the queued contact events.
 * Contacts live as entries in pairs and are told to game code in Drain, after Box2D is unlocked,
 * since callbacks may add or remove colliders. shapeEpoch must rise when static fixtures change,
 * because cached lists point to them.
 */
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Core/Assert.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Engine/Physics/PhysicsInternal.h"
#include "Engine/Physics/PhysicsLimits.h"

namespace Engine {

namespace {

constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
// Smallest shape sizes; Box2D misbehaves on degenerate polygons and zero-length edges.
constexpr float MinHalfExtent = 0.005f;
constexpr float MinEdgeLength = 0.005f;
// Floor for circle colliders and for OverlapCircle alike, so a radius of 0 still acts as a tiny
// disc.
constexpr float MinRadius = 0.001f;

// Plain copy with no clamping; Place below is the clamped form for positions.
b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}
// Places, angles and factors as Box2D accepts them, whatever the transform or the code says.
b2Vec2 Place(Vec2 p) {
    return B(PhysicsLimits::Clamped(p, PhysicsLimits::MaxCoordinate));
}
// Clamped while still in degrees, then converted: 180 gives about 3.1416, and NaN gives 0.
float Radians(float degrees) {
    return PhysicsLimits::Clamped(degrees, 1e6f) * Mathf::Deg2Rad;
}
// Keeps the sign, so a negative gravity scale still lifts a body.
float Factor(float f) {
    return PhysicsLimits::Clamped(f, PhysicsLimits::MaxFactor);
}
// Also serves friction and bounciness, which share its range: -2 becomes 0 and 5000000 becomes
// 1000000.
float Damping(float d) {
    return std::max(Factor(d), 0.f);
}
bool InShapeRange(const b2Vec2& p) {
    constexpr float Far = 4 * PhysicsLimits::MaxCoordinate;  // body space: a shape may lie off its body
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= Far && std::fabs(p.y) <= Far;
}
// Whether Box2D can build the polygon of these four corners: every corner apart from the next (closer
// ones are welded), turning one way all round, and with some area.
bool BuildableQuad(const b2Vec2 (&v)[4]) {
    // For a unit square each edge has length 1, each turn is positive, so turns ends at 4, and the
    // cross products add up to 2, twice the area. Mirrored by a negative scale, the same square
    // gives -4 and -2, which is why both signs are accepted at the end.
    float area = 0;
    int turns = 0;
    for (int i = 0; i < 4; ++i) {
        if (!InShapeRange(v[i])) return false;
        b2Vec2 e = v[(i + 1) % 4] - v[i], f = v[(i + 2) % 4] - v[(i + 1) % 4];
        // Edges shorter than twice Box2D's slop are refused, which leaves a margin before the
        // distance at which Box2D would weld the corners.
        if (e.LengthSquared() < 4 * b2_linearSlop * b2_linearSlop) return false;
        float turn = b2Cross(e, f);
        turns += turn > 0 ? 1 : (turn < 0 ? -1 : 0);
        area += b2Cross(v[i], v[(i + 1) % 4]);
    }
    // A bow tie has turns of both signs and a flat corner counts as 0, so neither reaches 4 or -4.
    // The smallest area allowed is that of a box with both half extents at the minimum: 4 * 0.005
    // * 0.005 = 0.0001.
    return (turns == 4 || turns == -4) && std::fabs(area) * 0.5f > 4 * MinHalfExtent * MinHalfExtent;
}
Vec2 V(const b2Vec2& v) {
    return {v.x, v.y};
}

// The pointer is put into the fixture by RebuildShapes. Records are allocated one by one and their
// fixtures are destroyed before a record goes back to the spares, so the address holds as long as
// the fixture does. The const_cast is there because Box2D's getter is not const.
PhysicsCollider* ProxyOf(const b2Fixture* f) {
    return reinterpret_cast<PhysicsCollider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Whole turns do not count as a difference: 359 and 1 differ by 358, whose remainder against 360
// is -2, so the gap is 2. Box2D lets a spinning body's angle grow past a full turn, so a plain
// subtraction would report false moves.
float AngleGap(float degA, float degB) {
    return std::fabs(std::remainder(degA - degB, 360.f));
}

// A NaN in either matrix makes a comparison false, so the caller goes on to rebuild and the range
// checks there throw the shape out.
bool Near(const Affine2& m, const Affine2& n) {
    constexpr float e = 1e-5f;
    return std::fabs(m.a - n.a) < e && std::fabs(m.b - n.b) < e && std::fabs(m.c - n.c) < e &&
           std::fabs(m.d - n.d) < e && std::fabs(m.tx - n.tx) < e && std::fabs(m.ty - n.ty) < e;
}

// World placement of a body: its transform's position and rotation, no scale (scale lives in the shapes).
Affine2 BodyFrame(const Transform& t) {
    return Affine2::TRS(t.Position().XY(), t.Rotation(), {1, 1});
}

// Maps each world to its physics so that components, which know just their world, can find it. It
// is a function-local static, so it exists from the first call on, whatever the order of static
// initialisation.
std::vector<std::pair<const World*, PhysicsSystem*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsSystem*>> r;
    return r;
}

}  // namespace

// ================= PhysicsSystem =================

PhysicsSystem::PhysicsSystem(World& world) : _world(world), _impl(std::make_unique<PhysicsWorld>(*this)) {
    // Registered before the walk below, so PhysicsSystem::Of already answers for this world while
    // colliders and bodies are taken in.
    Registry().emplace_back(&world, this);
    world.AddSystem(this);
    // Take in what is already active, parents before children.
    struct Walk {
        // An inactive object ends the descent, since its children are inactive too. EnsureBody is
        // enough here, without the re-attaching AddBody does: a parent's body exists before any
        // child's collider is visited, and a collider listed ahead of the body on its own object
        // makes that body through AddCollider.
        static void Visit(PhysicsWorld& w, GameObject* g) {
            if (!g->activeInHierarchy() || g->IsDestroying()) return;
            for (size_t i = 0; i < g->Components().size(); ++i) {
                Component* c = g->Components()[i].get();
                if (!c->IsActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) w.EnsureBody(*rb);
                if (auto* col = dynamic_cast<Collider2D*>(c)) w.AddCollider(*col);
            }
            for (size_t i = 0; i < g->transform().ChildCount(); ++i)
                Visit(w, g->transform().GetChild(i)->gameObject());
        }
    };
    for (GameObject* r : world.Roots()) Walk::Visit(*_impl, r);
}

PhysicsSystem::~PhysicsSystem() {
    // Goes first: ~PhysicsWorld clears the _proxy of each registered component, so none is left
    // pointing at a freed record once the system is unregistered.
    _impl.reset();
    _world.RemoveSystem(this);
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](auto& e) { return e.second == this; }), r.end());
}

// Searches from the back, so the system registered last for a world is the one returned; null when
// the world is null or has no physics.
PhysicsSystem* PhysicsSystem::Of(const World* world) {
    if (!world) return nullptr;
    auto& r = Registry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->first == world) return it->second;
    return nullptr;
}

Vec2 PhysicsSystem::Gravity() const {
    return V(_impl->world.GetGravity());
}
void PhysicsSystem::SetGravity(Vec2 g) {
    _impl->world.SetGravity(B(g));
}
void PhysicsSystem::PhysicsStep(float dt) {
    _impl->Step(dt);
}

// Counts the static bodies made for colliders without a Rigidbody2D as well.
int PhysicsSystem::BodyCount() const {
    return _impl->world.GetBodyCount();
}
int PhysicsSystem::ColliderCount() const {
    return static_cast<int>(_impl->colliders.size());
}
// A pair counts from the delivery of its Begin until its end is queued, so the number matches what
// game code has been told, not what Box2D holds at the moment.
int PhysicsSystem::ContactCount() const {
    int n = 0;
    for (auto& p : _impl->pairs) n += p.reported && !p.ending;
    return n;
}

// ================= registration =================

PhysicsWorld::PhysicsWorld(PhysicsSystem& s) : system(s) {
    // Box2D keeps this raw pointer and calls BeginContact and EndContact through it; the
    // destructor takes it back.
    world.SetContactListener(this);
    // Bodies never sleep: the game moves things by writing velocities and transforms every step, and a
    // sleeping body would miss the contacts of a land moved under it.
    world.SetAllowSleeping(false);
    // Starting capacities, not limits: they keep ordinary steps from allocating, and the lists
    // grow if a scene needs more.
    events.reserve(256);
    pairs.reserve(256);
    rayHits.reserve(64);
    kinematicFixtures.reserve(128);
    wantedShapes.reserve(16);
    spareColliders.reserve(64);
    spareBodies.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Cut off before any record is deleted, because the callbacks read records through the
    // fixtures' user data.
    world.SetContactListener(nullptr);
    for (PhysicsCollider* pc : spareColliders) delete pc;
    for (PhysicsBody* pb : spareBodies) delete pb;
    for (PhysicsCollider* pc : colliders) {
        // The component can outlive the physics; with _proxy null, RemoveCollider does nothing and
        // AddCollider starts afresh.
        pc->collider->_proxy = nullptr;
        delete pc;
    }
    for (auto* list : {&moving, &statics})
        for (PhysicsBody* pb : *list) {
            // Bodies made for a lone static collider have no Rigidbody2D to detach.
            if (pb->rigidbody) pb->rigidbody->_proxy = nullptr;
            delete pb;
        }
    // The b2World member frees the Box2D side.
}

// Goes from the component to its object, to that object's world, to the registered system; null if
// any link is absent.
PhysicsWorld* PhysicsWorld::Of(const Component& c) {
    GameObject* g = c.gameObject();
    PhysicsSystem* s = PhysicsSystem::Of(g ? g->world() : nullptr);
    return s ? &s->impl() : nullptr;
}

// Looks at the collider's own object first, then up through the parents. A disabled or inactive
// body is passed over, so the collider belongs to the next one up, and null means it stands as
// static.
Rigidbody2D* PhysicsWorld::NearestBody(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->Parent()) {
        auto* rb = t->gameObject()->GetComponent<Rigidbody2D>();
        if (rb && rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

// Tells RemoveBody which colliders deserve a new home. Each ancestor is asked separately, and one
// that is inactive or being destroyed is enough to leave the collider out.
bool PhysicsWorld::StaysActive(const Collider2D& c) {
    // While an object is being deactivated its children still read as active; the ancestors tell.
    if (!c.enabled() || c.IsDestroying()) return false;
    for (const Transform* t = &c.transform(); t; t = t->Parent())
        if (!t->gameObject()->activeInHierarchy() || t->gameObject()->IsDestroying()) return false;
    return true;
}

// Files the body by its present Box2D type and notes the choice in pb.moving. Unlist relies on
// that note rather than on the type, and the body must not be in a list already.
void PhysicsWorld::SetListIndex(PhysicsBody& pb) {
    pb.moving = pb.body->GetType() != b2_staticBody;
    auto& list = pb.moving ? moving : statics;
    pb.listIndex = static_cast<int>(list.size());
    list.push_back(&pb);
}

void PhysicsWorld::Unlist(PhysicsBody& pb) {
    auto& list = pb.moving ? moving : statics;
    // Keep the order: it decides the order of the kinematic trigger pass, and so of contact delivery.
    list.erase(list.begin() + pb.listIndex);
    // Everything after the gap moves down one and must be renumbered: taking B out of A, B, C
    // leaves C at index 1 instead of 2.
    for (size_t i = static_cast<size_t>(pb.listIndex); i < list.size(); ++i)
        list[i]->listIndex = static_cast<int>(i);
    pb.listIndex = -1;
}

namespace {
// A record from the spares, or a new one.
template <class T>
T* TakeSpare(std::vector<T*>& spares) {
    // A spare is in its default state, because KeepSpare reset it, so callers fill it in like a
    // new one.
    if (spares.empty()) return new T;
    T* record = spares.back();
    spares.pop_back();
    return record;
}
// Back to the spares as new, but keeping the capacity of its list.
template <class T, class List>
void KeepSpare(std::vector<T*>& spares, T* record, List T::*list) {
    // The list is moved out before the record is overwritten and moved back afterwards, since
    // assigning T{} directly would throw its storage away. Nothing may still refer to the record
    // by now: the next TakeSpare hands the same address to another component.
    List kept = std::move(record->*list);
    kept.clear();
    *record = T{};
    record->*list = std::move(kept);
    spares.push_back(record);
}
}  // namespace

// Makes the Box2D body from the component's stored settings, or returns the one it has, so
// repeated calls are harmless. It leaves the colliders below alone; AddBody moves those over.
PhysicsBody* PhysicsWorld::EnsureBody(Rigidbody2D& rb) {
    if (rb._proxy) return rb._proxy;
    auto* pb = TakeSpare(spareBodies);
    pb->owner = this;
    pb->rigidbody = &rb;
    pb->transform = &rb.transform();
    b2BodyDef def;
    def.type = ToBox2D(rb._bodyType);
    def.position = Place(pb->transform->Position().XY());
    def.angle = Radians(pb->transform->Rotation());
    def.linearVelocity = B(PhysicsLimits::Clamped(rb._velocity, PhysicsLimits::MaxSpeed));
    // The speed is limited in degrees and then converted, so 180 degrees per second reaches Box2D
    // as about 3.14.
    def.angularVelocity =
        Radians(PhysicsLimits::Clamped(rb._angularVelocity, PhysicsLimits::MaxAngularSpeed));
    def.gravityScale = Factor(rb._gravityScale);
    def.fixedRotation = rb._fixedRotation;
    def.linearDamping = Damping(rb._linearDrag);
    def.angularDamping = Damping(rb._angularDrag);
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
    pb->body = world.CreateBody(&def);
    // The body was just placed from this transform, so the next SyncTransforms can skip it unless
    // the transform is written again.
    pb->seenStamp = pb->transform->WriteStamp();
    SetListIndex(*pb);
    rb._proxy = pb;
    return pb;
}

// Called for a body that becomes active. Say a parent gains a body while a child's collider stands
// on its own static one: NearestBody now names the parent's, so the collider is removed and added
// again under it.
void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    PhysicsBody* pb = EnsureBody(rb);
    // Colliders below that belonged to a farther body (or were static) are this body's now.
    scratchColliders.clear();
    rb.gameObject()->GetComponentsInChildren<Collider2D>(scratchColliders);
    for (size_t i = 0; i < scratchColliders.size(); ++i) {
        Collider2D* c = scratchColliders[i];
        // Leaves out colliders that are not registered, that already sit on this body, or that
        // have a nearer body between them and this one.
        if (!c->_proxy || c->_proxy->body == pb || NearestBody(*c) != &rb) continue;
        // Reporting is on, so game code gets an exit for each contact it knew of; touches under
        // the new body start as new pairs.
        RemoveCollider(*c, true);
        AddCollider(*c);
    }
}

// Takes the body out of Box2D along with its colliders. With report, known contacts get their
// exits queued; with reattach, colliders that stay active go to the next body up or become static.
void PhysicsWorld::RemoveBody(Rigidbody2D& rb, bool report, bool reattach) {
    PhysicsBody* pb = rb._proxy;
    if (!pb) return;
    // Saved into the component, because EnsureBody starts from these values if the body is enabled
    // again.
    rb._velocity = V(pb->body->GetLinearVelocity());
    rb._angularVelocity = pb->body->GetAngularVelocity() * Mathf::Rad2Deg;
    // No game code runs before the caller drains, so one scratch list serves.
    std::vector<Collider2D*>& attached = scratchAttached;
    attached.clear();
    // Copied first, since RemoveCollider erases from pb->colliders and would upset a loop over it.
    for (PhysicsCollider* pc : pb->colliders) attached.push_back(pc->collider);
    for (Collider2D* c : attached) RemoveCollider(*c, report);
    Unlist(*pb);
    world.DestroyBody(pb->body);
    ++shapeEpoch;
    KeepSpare(spareBodies, pb, &PhysicsBody::colliders);
    // Cleared before colliders are added again: EnsureBody returns whatever _proxy holds, and that
    // record is now a spare.
    rb._proxy = nullptr;
    if (!reattach) return;
    for (Collider2D* c : attached)
        if (StaysActive(*c)) AddCollider(*c);
}

// Registers a collider on its nearest body, creating that body if need be. Without one it gets a
// static body of its own, which lives and dies with this collider.
void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c._proxy) return;
    PhysicsBody* pb;
    if (Rigidbody2D* rb = NearestBody(c)) {
        pb = EnsureBody(*rb);
    } else {
        pb = TakeSpare(spareBodies);
        pb->owner = this;
        pb->transform = &c.transform();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = Place(pb->transform->Position().XY());
        def.angle = Radians(pb->transform->Rotation());
        def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
        pb->body = world.CreateBody(&def);
        pb->seenStamp = pb->transform->WriteStamp();
        SetListIndex(*pb);
    }
    auto* pc = TakeSpare(spareColliders);
    pc->owner = this;
    pc->collider = &c;
    pc->body = pb;
    // A collider on a child object can move relative to its body, so it keeps a stamp of its own
    // and joins childColliders; one on the body's object is covered by the body's stamp.
    pc->onBodyObject = pb->transform == &c.transform();
    pb->colliders.push_back(pc);
    colliders.push_back(pc);
    if (!pc->onBodyObject) {
        pc->seenStamp = c.transform().WriteStamp();
        childColliders.push_back(pc);
    }
    c._proxy = pc;
    // Forced, because the matrix in a fresh record describes no shape yet.
    RebuildShapes(*pc, true);
}

// Takes the collider out of pairs, Box2D and the lists, in that order. Begin and End events
// already queued for its pairs find no matching serial in Deliver and are dropped; the Exit queued
// here takes their place.
void PhysicsWorld::RemoveCollider(Collider2D& c, bool report) {
    PhysicsCollider* pc = c._proxy;
    if (!pc) return;
    // Pairs first, so the end callbacks Box2D makes while the fixtures go find nothing.
    for (size_t i = 0; i < pairs.size();) {
        ContactPair& p = pairs[i];
        if (p.a != pc && p.b != pc) {
            ++i;
            continue;
        }
        // An exit is owed just where an enter was delivered. It is filled in now, while both
        // bodies still exist to be asked for their velocities.
        if (report && p.reported) {
            ContactEvent e;
            e.kind = ContactEventKind::Exit;
            FillEvent(e, p, nullptr);
            events.push_back(e);
        }
        pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    PhysicsBody* pb = pc->body;
    for (b2Fixture* f : pc->fixtures) pb->body->DestroyFixture(f);
    pc->fixtures.clear();
    // Kinematic fixtures cache pointers to static ones near them. The new epoch makes each renew
    // its list before reading it, so a destroyed fixture is not followed.
    ++shapeEpoch;
    if (!pb->rigidbody) {
        Unlist(*pb);
        world.DestroyBody(pb->body);
        KeepSpare(spareBodies, pb, &PhysicsBody::colliders);
    } else {
        std::erase(pb->colliders, pc);
        // Box2D worked out the mass anew when the fixtures went, so the mass set on the component
        // has to be applied again.
        ResetMass(*pb);
    }
    std::erase(colliders, pc);
    if (!pc->onBodyObject) std::erase(childColliders, pc);
    KeepSpare(spareColliders, pc, &PhysicsCollider::fixtures);
    c._proxy = nullptr;
}

// Gives a dynamic body the mass its component asks for while its shapes decide how it is spread.
// It has to run after every change of fixtures, type or fixed rotation, since Box2D then
// recomputes the mass from the shapes.
void PhysicsWorld::ResetMass(PhysicsBody& pb) {
    if (!pb.rigidbody || pb.body->GetType() != b2_dynamicBody) return;
    pb.body->ResetMassData();
    float m = Factor(pb.rigidbody->_mass);
    b2MassData md;
    pb.body->GetMassData(&md);
    if (m > 0 && md.mass > 0) {
        // Inertia grows in step with mass. A 2 by 1 box at density 1 has mass 2; for a wanted mass
        // of 6 its inertia is tripled too. Edges have no area and so no mass, which leaves md.mass
        // at 0 and the scaling out.
        md.I *= m / md.mass;
        md.mass = m;
        pb.body->SetMassData(&md);
    }
}

// Brings Box2D in line after a setting of the component has changed. The body must have a
// Rigidbody2D, since it is read without a check.
void PhysicsWorld::ApplyBodySettings(PhysicsBody& pb) {
    Rigidbody2D& rb = *pb.rigidbody;
    b2Body* b = pb.body;
    b2BodyType type = ToBox2D(rb._bodyType);
    if (b->GetType() != type) {
        // Box2D drops the body's contacts here; their ends are queued and revived if the overlap goes on.
        Unlist(pb);
        // Unlisted before and listed again after, because the new type may belong in the other
        // list. A change between dynamic and kinematic stays in moving but goes to its end.
        b->SetType(type);
        SetListIndex(pb);
        ++shapeEpoch;
    }
    b->SetGravityScale(Factor(rb._gravityScale));
    b->SetLinearDamping(Damping(rb._linearDrag));
    b->SetAngularDamping(Damping(rb._angularDrag));
    b->SetFixedRotation(rb._fixedRotation);
    // Last, because SetType and SetFixedRotation both make Box2D recompute the mass.
    ResetMass(pb);
}

// Updates the fixtures in place, so changing the material does not need new fixtures.
void PhysicsWorld::ApplyMaterial(PhysicsCollider& pc) {
    for (b2Fixture* f : pc.fixtures) {
        f->SetSensor(pc.collider->_isTrigger);
        f->SetFriction(Damping(pc.collider->_friction));
        f->SetRestitution(Damping(pc.collider->_bounciness));
    }
}

// Works out the shapes the collider should have, then either reshapes its fixtures or replaces
// them. Without force it returns early when the collider sits in its body as it did last time,
// which is the usual case for a child that just rode along.
void PhysicsWorld::RebuildShapes(PhysicsCollider& pc, bool force) {
    PhysicsBody& pb = *pc.body;
    const Collider2D& c = *pc.collider;
    // Maps the collider's local space to body space, scale included. With an unrotated body at
    // (10, 0) and a child at (12, 0) of scale 2, local (0, 0) lands at (2, 0) and local (1, 0) at
    // (4, 0).
    Affine2 m = BodyFrame(*pb.transform).Inverse() * c.transform().LocalToWorld();
    if (!force && Near(m, pc.built)) return;
    pc.built = m;

    // The shapes in body space.
    wantedShapes.clear();
    // How far the matrix stretches local x and y. A scale of (-2, 3) gives 2 and 3: the mirroring
    // is lost here but stays in the corners.
    float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
    Vec2 off = c._offset;
    switch (c.Shape()) {
        case ColliderShape2D::Box: {
            auto& box = static_cast<const BoxCollider2D&>(c);
            // Size (-4, 0) becomes half extents 2 and 0.005, since the sign is ignored and a flat
            // side gets the minimum.
            float hx = std::max(std::fabs(box.Size().x) * 0.5f, MinHalfExtent);
            float hy = std::max(std::fabs(box.Size().y) * 0.5f, MinHalfExtent);
            // Scaled (or sheared) to nothing: no shape rather than a broken polygon.
            if (hx * sx < MinHalfExtent || hy * sy < MinHalfExtent) break;
            // Shear can bring two long axes onto nearly the same line; the determinant, which is
            // the area factor, catches what the two lengths miss.
            if (std::fabs(m.a * m.d - m.b * m.c) * hx * hy < MinHalfExtent * MinHalfExtent) break;
            // A rounded edge has a single radius, so it takes the mean of both scales: 0.1 under a
            // scale of (2, 4) becomes 0.3.
            WantedShape s{ColliderShape2D::Box, {}, 4, std::max(box.EdgeRadius(), 0.f) * 0.5f * (sx + sy)};
            const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
            for (int i = 0; i < 4; ++i) s.v[i] = B(m.Apply(off + corners[i]));
            if (!BuildableQuad(s.v) || !std::isfinite(s.radius) || s.radius > PhysicsLimits::MaxCoordinate)
                break;
            wantedShapes.push_back(s);
            break;
        }
        case ColliderShape2D::Circle: {
            auto& circle = static_cast<const CircleCollider2D&>(c);
            // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5
            // under (1, 3) becomes 1.5.
            WantedShape s{ColliderShape2D::Circle,
                          {B(m.Apply(off))},
                          1,
                          std::max(std::fabs(circle.Radius()) * std::max(sx, sy), MinRadius)};
            if (!InShapeRange(s.v[0]) || !std::isfinite(s.radius) || s.radius > PhysicsLimits::MaxCoordinate)
                break;
            wantedShapes.push_back(s);
            break;
        }
        case ColliderShape2D::Edge: {
            auto& edge = static_cast<const EdgeCollider2D&>(c);
            const auto& pts = edge.Points();
            // Four points make three segments. Writing i + 1 < size instead of i < size - 1 keeps
            // an empty list from wrapping round, and one bad segment is skipped without losing the
            // others.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                b2Vec2 p = B(m.Apply(pts[i] + off)), q = B(m.Apply(pts[i + 1] + off));
                if (!InShapeRange(p) || !InShapeRange(q)) continue;
                if ((q - p).LengthSquared() < MinEdgeLength * MinEdgeLength) continue;
                wantedShapes.push_back({ColliderShape2D::Edge, {p, q}, 2, b2_polygonRadius});
            }
            break;
        }
    }

    // Reshape in place when the fixtures match, so contacts going on survive (a turning hero flips its
    // scale every time it changes direction).
    bool inPlace = wantedShapes.size() == pc.fixtures.size();
    // The counts must agree and each fixture must be of the wanted kind, since the casts below
    // trust that. Two empty lists match as well, and then no shape is touched.
    for (size_t i = 0; inPlace && i < wantedShapes.size(); ++i) {
        b2Shape::Type t = pc.fixtures[i]->GetType();
        inPlace = (wantedShapes[i].kind == ColliderShape2D::Box && t == b2Shape::e_polygon) ||
                  (wantedShapes[i].kind == ColliderShape2D::Circle && t == b2Shape::e_circle) ||
                  (wantedShapes[i].kind == ColliderShape2D::Edge && t == b2Shape::e_edge);
    }
    if (inPlace) {
        for (size_t i = 0; i < wantedShapes.size(); ++i) {
            const WantedShape& s = wantedShapes[i];
            b2Shape* shape = pc.fixtures[i]->GetShape();
            if (s.kind == ColliderShape2D::Box) {
                auto* poly = static_cast<b2PolygonShape*>(shape);
                // Set builds the convex hull itself, so corners that a negative scale has turned
                // clockwise are accepted.
                poly->Set(s.v, 4);
                poly->m_radius = s.radius;
            } else if (s.kind == ColliderShape2D::Circle) {
                shape->m_radius = s.radius;
                static_cast<b2CircleShape*>(shape)->m_p = s.v[0];
            } else {
                static_cast<b2EdgeShape*>(shape)->SetTwoSided(s.v[0], s.v[1]);
            }
        }
        // Moves the broad-phase boxes to the new shapes.
        pb.body->SetTransform(pb.body->GetPosition(), pb.body->GetAngle());
        // Cached lists hold the boxes of static fixtures, which are now out of date; moving bodies
        // are not in those lists.
        if (pb.body->GetType() == b2_staticBody) ++shapeEpoch;
    } else {
        ++shapeEpoch;
        // Box2D ends the old fixtures' contacts here, which queues End events. If the new fixtures
        // touch the same collider before the drain, BeginContact takes the pair up again and game
        // code hears nothing.
        for (b2Fixture* f : pc.fixtures) pb.body->DestroyFixture(f);
        pc.fixtures.clear();
        for (const WantedShape& s : wantedShapes) {
            b2PolygonShape poly;
            b2CircleShape circle;
            b2EdgeShape edge;
            b2FixtureDef def;
            if (s.kind == ColliderShape2D::Box) {
                poly.Set(s.v, 4);
                poly.m_radius = s.radius;
                def.shape = &poly;
            } else if (s.kind == ColliderShape2D::Circle) {
                circle.m_p = s.v[0];
                circle.m_radius = s.radius;
                def.shape = &circle;
            } else {
                edge.SetTwoSided(s.v[0], s.v[1]);
                def.shape = &edge;
            }
            // The value just has to be above 0 so that shapes with area have mass; ResetMass
            // scales the total afterwards.
            def.density = 1;
            def.isSensor = c._isTrigger;
            def.friction = Damping(c._friction);
            def.restitution = Damping(c._bounciness);
            def.userData.pointer = reinterpret_cast<uintptr_t>(&pc);
            pc.fixtures.push_back(pb.body->CreateFixture(&def));
        }
    }
    ResetMass(pb);
}

// ================= the step =================

void PhysicsWorld::Step(float dt) {
    // The order matters. Transforms go in first so that both trigger passes see where the game put
    // things, and they come out before Drain so that callbacks read the new places.
    SyncTransforms();
    // Raised before the kinematic pass, which tells overlaps of this step from stale ones by this
    // number.
    ++stepIndex;
    FindKinematicTriggers();
    inStep = true;
    world.Step(dt, VelocityIterations, PositionIterations);
    inStep = false;
    WriteBack();
    Drain();
}

// Moves the Box2D body if its transform has really gone elsewhere, then refreshes the shapes on
// the body's own object. Small gaps are left alone, so rounding does not count as a teleport.
void PhysicsWorld::SyncBody(PhysicsBody& pb) {
    const Transform& t = *pb.transform;
    Vec2 p = t.Position().XY();
    float deg = t.Rotation();
    b2Body* b = pb.body;
    const b2Vec2& bp = b->GetPosition();
    if (std::fabs(bp.x - p.x) > 1e-5f || std::fabs(bp.y - p.y) > 1e-5f ||
        AngleGap(b->GetAngle() * Mathf::Rad2Deg, deg) > 1e-4f) {
        // A transform at x = 12000 is placed at 10000, the edge of the world.
        b->SetTransform(Place(p), Radians(deg));
        b->SetAwake(true);
        // Kinematic bodies notice their own moves; the lists of static fixtures near them must hear of
        // static ones.
        if (b->GetType() == b2_staticBody) ++shapeEpoch;
    }
    // Scale lives in the shapes.
    for (PhysicsCollider* pc : pb.colliders)
        if (pc->onBodyObject) RebuildShapes(*pc, false);
}

// Compares write stamps, so an object nobody wrote to costs one comparison. The stamp is stored
// before the work, and colliders on child objects follow with stamps of their own because they can
// move while their body stays.
void PhysicsWorld::SyncTransforms() {
    for (auto* list : {&moving, &statics})
        for (PhysicsBody* pb : *list) {
            uint64_t s = pb->transform->WriteStamp();
            if (s == pb->seenStamp) continue;
            pb->seenStamp = s;
            SyncBody(*pb);
        }
    for (PhysicsCollider* pc : childColliders) {
        uint64_t s = pc->collider->transform().WriteStamp();
        if (s == pc->seenStamp) continue;
        pc->seenStamp = s;
        RebuildShapes(*pc, false);
    }
}

void PhysicsWorld::WriteBack() {
    for (PhysicsBody* pb : moving) {
        b2Body* b = pb->body;
        // Box2D does not move a kinematic body at rest; writing it back would only pin it where it was
        // while a moving parent carries its transform on.
        if (b->GetType() == b2_kinematicBody && b->GetLinearVelocity().LengthSquared() == 0 &&
            b->GetAngularVelocity() == 0)
            continue;
        Transform& t = *pb->transform;
        const b2Vec2& p = b->GetPosition();
        bool written = false;
        Vec3 cur = t.Position();
        // Compared exactly, so any motion is written, however small; z belongs to the game and is
        // kept.
        if (p.x != cur.x || p.y != cur.y) {
            t.SetPosition({p.x, p.y, cur.z});
            written = true;
        }
        if (!b->IsFixedRotation()) {
            // The transform's rotation is left as it is when the gap is tiny or a number of full
            // turns.
            float deg = b->GetAngle() * Mathf::Rad2Deg;
            if (AngleGap(deg, t.Rotation()) > 1e-4f) {
                t.SetRotation(deg);
                written = true;
            }
        }
        if (!written) continue;
        // Our own write raised the stamp; noting it keeps the next SyncTransforms from taking it
        // for a move by the game. Child colliders moved along with the body, so their stamps are
        // noted as well.
        pb->seenStamp = t.WriteStamp();
        for (PhysicsCollider* pc : pb->colliders)
            if (!pc->onBodyObject) pc->seenStamp = pc->collider->transform().WriteStamp();
    }
}

namespace {
// Static fixtures whose broad-phase boxes touch a box.
struct NearbyQuery final : b2QueryCallback {
    std::vector<PhysicsCollider::NearFixture>* out = nullptr;
    bool ReportFixture(b2Fixture* other) override {
        // The box is copied beside the pointer to spare a lookup per test. It stays right as long
        // as shapeEpoch does, since moving or reshaping a static fixture raises the epoch.
        if (other->GetBody()->GetType() == b2_staticBody) out->push_back({other, other->GetAABB(0)});
        return true;
    }
};

bool Contains(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}
}  // namespace

// Notes that a kinematic overlap holds in this step, and starts a pair with a Begin event if there
// is none. A pair that Box2D made is left to its own contact count.
void PhysicsWorld::MarkKinematicOverlap(PhysicsCollider* a, PhysicsCollider* b) {
    if (ContactPair* p = FindPair(a, b)) {
        if (!p->manual) return;
        p->seenStep = stepIndex;
        // An end may be queued but not delivered yet; clearing the flag makes Deliver ignore it,
        // so the overlap carries on unbroken.
        p->ending = false;
        return;
    }
    ContactPair np;
    np.serial = nextSerial++;
    np.a = a;
    np.b = b;
    np.seenStep = stepIndex;
    np.trigger = true;
    np.manual = true;
    pairs.push_back(np);
    // Filled from the local copy, which the push above cannot move.
    ContactEvent e;
    e.kind = ContactEventKind::Begin;
    FillEvent(e, np, nullptr);
    events.push_back(e);
}

// Trigger overlaps of kinematic bodies with static and kinematic colliders, which Box2D never pairs (it
// only makes contacts that involve a dynamic body). Against static fixtures each kinematic fixture keeps
// a list of those near it and renews it only when it has moved away or static shapes changed; kinematic
// fixtures are swept against each other along x.
void PhysicsWorld::FindKinematicTriggers() {
    constexpr float Margin = 0.5f, LookAheadSteps = 4;
    NearbyQuery q;
    kinematicFixtures.clear();
    for (PhysicsBody* pb : moving) {
        b2Body* body = pb->body;
        if (body->GetType() != b2_kinematicBody) continue;
        const b2Transform& xf = body->GetTransform();
        b2Vec2 v = body->GetLinearVelocity();
        // The faster the body, the wider the box, so a list lasts several steps of 0.02 s: at
        // velocity (5, 0) the reach is 0.5 + 4 * 0.02 * 5 = 0.9.
        float reach = Margin + LookAheadSteps * 0.02f * (std::fabs(v.x) + std::fabs(v.y));
        for (PhysicsCollider* pc : pb->colliders) {
            if (pc->nearby.size() != pc->fixtures.size()) pc->nearby.resize(pc->fixtures.size());
            for (size_t i = 0; i < pc->fixtures.size(); ++i) {
                b2Fixture* f = pc->fixtures[i];
                b2AABB tight;
                f->GetShape()->ComputeAABB(&tight, xf, 0);
                // The position in the list is kept as a tie-breaker, so the sort gives the same
                // order each time for boxes that start at the same x.
                kinematicFixtures.push_back({f, pc, tight, static_cast<int>(kinematicFixtures.size())});
                PhysicsCollider::Nearby& near = pc->nearby[i];
                // The list holds while the fixture stays inside the box it was gathered for and no
                // static shape has changed; otherwise it is gathered again around the present
                // place.
                if (near.epoch != shapeEpoch || !Contains(near.box, tight)) {
                    near.box.lowerBound = tight.lowerBound - b2Vec2(reach, reach);
                    near.box.upperBound = tight.upperBound + b2Vec2(reach, reach);
                    near.fixtures.clear();
                    q.out = &near.fixtures;
                    world.QueryAABB(&q, near.box);
                    near.epoch = shapeEpoch;
                }
                bool sensor = f->IsSensor();
                for (const PhysicsCollider::NearFixture& n : near.fixtures) {
                    if (!b2TestOverlap(tight, n.box)) continue;
                    b2Fixture* g = n.fixture;
                    // Two solid shapes make no trigger, so at least one side has to be a sensor.
                    // The cheap box test above comes first and the exact shape test below last.
                    if (!sensor && !g->IsSensor()) continue;
                    if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, xf, g->GetBody()->GetTransform()))
                        continue;
                    MarkKinematicOverlap(pc, ProxyOf(g));
                }
            }
        }
    }
    auto& k = kinematicFixtures;
    std::sort(k.begin(), k.end(), [](const KinematicFixture& a, const KinematicFixture& b) {
        return a.box.lowerBound.x < b.box.lowerBound.x ||
               (a.box.lowerBound.x == b.box.lowerBound.x && a.order < b.order);
    });
    // Boxes are sorted by left edge, so the inner loop can stop at the first one that starts
    // beyond the right edge of box i. With x ranges 0 to 2, 1 to 3 and 5 to 6, the first is tried
    // against the second and stops at the third.
    for (size_t i = 0; i < k.size(); ++i)
        for (size_t j = i + 1; j < k.size() && k[j].box.lowerBound.x <= k[i].box.upperBound.x; ++j) {
            const KinematicFixture& a = k[i];
            const KinematicFixture& b = k[j];
            // Colliders of one body move together and are not reported against each other.
            if (a.collider->body == b.collider->body) continue;
            if (!a.fixture->IsSensor() && !b.fixture->IsSensor()) continue;
            if (!b2TestOverlap(a.box, b.box)) continue;
            if (!b2TestOverlap(a.fixture->GetShape(), 0, b.fixture->GetShape(), 0,
                               a.fixture->GetBody()->GetTransform(), b.fixture->GetBody()->GetTransform()))
                continue;
            MarkKinematicOverlap(a.collider, b.collider);
        }
    // Manual pairs that nobody marked in this step have come apart. The ending flag keeps a pair
    // from queuing a second End while the first waits.
    for (ContactPair& p : pairs) {
        if (!p.manual || p.ending || p.seenStep == stepIndex) continue;
        p.ending = true;
        ContactEvent e;
        e.kind = ContactEventKind::End;
        FillEvent(e, p, nullptr);
        events.push_back(e);
    }
}

// Finds the pair whichever way round it was stored. The result points into the vector, so it is
// good until the next push or erase on pairs.
ContactPair* PhysicsWorld::FindPair(const PhysicsCollider* a, const PhysicsCollider* b) {
    for (ContactPair& p : pairs)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
    return nullptr;
}

// Events carry a serial instead of a pointer, because pairs move in the vector. Serials are not
// reused, so an old event cannot hit a newer pair of the same two colliders.
ContactPair* PhysicsWorld::FindSerial(uint64_t serial) {
    for (ContactPair& p : pairs)
        if (p.serial == serial) return &p;
    return nullptr;
}

// Takes a snapshot of the contact, so that delivery needs neither the pair nor Box2D's contact,
// both of which may be gone by then. Triggers and calls without a contact get no points and a zero
// normal.
void PhysicsWorld::FillEvent(ContactEvent& e, const ContactPair& p, b2Contact* contact) {
    e.trigger = p.trigger;
    e.serial = p.serial;
    e.a = p.a->collider;
    e.b = p.b->collider;
    e.bodyA = p.a->body->rigidbody;
    e.bodyB = p.b->body->rigidbody;
    b2Body* ba = p.a->body->body;
    b2Body* bb = p.b->body->body;
    b2Vec2 va = ba->GetLinearVelocity(), vb = bb->GetLinearVelocity();
    e.pointCount = 0;
    e.normal = {};
    if (contact && !p.trigger && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal runs from its fixture A to B, while the pair may hold the two the other
        // way round; it is turned so that it runs from e.a to e.b.
        bool flipped = ProxyOf(contact->GetFixtureA()) != p.a;
        b2Vec2 n = flipped ? -wm.normal : wm.normal;
        e.normal = V(n);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        b2Vec2 mid(0, 0);
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[i] = V(wm.points[i]);
            mid += wm.points[i];
        }
        // The mean of the contact points: (1, 0) and (3, 0) give (2, 0). Asking for the velocity
        // there, not at the centre, brings in the spin of each body.
        mid *= 1.f / static_cast<float>(e.pointCount);
        va = ba->GetLinearVelocityFromWorldPoint(mid);
        vb = bb->GetLinearVelocityFromWorldPoint(mid);
    }
    e.relativeVelocity = V(va - vb);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    PhysicsCollider* a = ProxyOf(contact->GetFixtureA());
    PhysicsCollider* b = ProxyOf(contact->GetFixtureB());
    if (!a || !b) return;
    if (ContactPair* p = FindPair(a, b)) {
        // Another fixture of the same pair, or a pair whose end is still queued: it goes on.
        ++p->count;
        p->ending = false;
        return;
    }
    ContactPair np;
    np.serial = nextSerial++;
    np.a = a;
    np.b = b;
    np.count = 1;
    // Decided when the pair starts and carried by its events, which picks between the trigger and
    // the collision callbacks.
    np.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    pairs.push_back(np);
    ContactEvent e;
    e.kind = ContactEventKind::Begin;
    FillEvent(e, np, contact);
    events.push_back(e);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    ContactPair* p = FindPair(ProxyOf(contact->GetFixtureA()), ProxyOf(contact->GetFixtureB()));
    // No pair is found when RemoveCollider erased it first, and manual pairs are ended by
    // FindKinematicTriggers instead.
    if (!p || p->manual) return;
    // Going from two touching segments to one leaves the count at 1, and the contact goes on.
    if (--p->count > 0) return;
    p->count = 0;
    // The pair stays in the list until Deliver handles the End, which gives a new touch before
    // then the chance to revive it.
    p->ending = true;
    ContactEvent e;
    e.kind = ContactEventKind::End;
    FillEvent(e, *p, contact);
    events.push_back(e);
}

void PhysicsWorld::Drain() {
    // Inside b2World::Step nothing of ours runs; a drain there means a body or collider was changed while
    // Box2D holds the world locked.
    if (!RR_ASSERT(!inStep, "contacts drained inside the physics step")) return;
    if (draining) return;  // a callback of this drain: its events join the pass under way
    draining = true;
    // Callbacks may queue more (exits of colliders they disable); those go in this same pass.
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, since a callback that queues an event may make the vector move its storage.
        ContactEvent e = events[i];
        Deliver(e);
    }
    events.clear();
    draining = false;
}

namespace {
// Calls the matching callback on the components of one object. Whether the object is active is
// asked once on entry, and a component on its way out is passed over.
void SendTo(GameObject* go, bool enter, bool trigger, Collider2D* other, const Collision2D& col) {
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
    const auto& comps = go->Components();
    for (size_t i = 0; i < comps.size(); ++i) {  // callbacks may add components
        Component* c = comps[i].get();
        if (c->IsDestroying()) continue;
        if (trigger) {
            if (enter)
                c->OnTriggerEnter2D(other);
            else
                c->OnTriggerExit2D(other);
        } else {
            if (enter)
                c->OnCollisionEnter2D(col);
            else
                c->OnCollisionExit2D(col);
        }
    }
}

// Turns the event into one receiver's view: "other" fields name the receiver itself, and velocity
// and normal are mirrored for side B.
void SendSide(const ContactEvent& e, bool enter, bool sideA) {
    Collision2D col;
    col.otherCollider = sideA ? e.a : e.b;
    col.collider = sideA ? e.b : e.a;
    col.otherRigidbody = sideA ? e.bodyA : e.bodyB;
    col.rigidbody = sideA ? e.bodyB : e.bodyA;
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.pointCount;
    Vec2 n = sideA ? -e.normal : e.normal;  // from the other collider towards the receiver
    for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], n};
    GameObject* own = col.otherCollider->gameObject();
    SendTo(own, enter, e.trigger, col.collider, col);
    // A body on a parent object hears of contacts of its child colliders too; the check avoids
    // telling one object twice.
    if (col.otherRigidbody && col.otherRigidbody->gameObject() != own)
        SendTo(col.otherRigidbody->gameObject(), enter, e.trigger, col.collider, col);
}
}  // namespace

// Decides at delivery time whether an event still holds. For two colliders that touch and part
// before the drain, Begin sees the ending flag and returns, and End then erases the unreported
// pair, so game code hears of neither.
void PhysicsWorld::Deliver(const ContactEvent& e) {
    bool enter = false;
    switch (e.kind) {
        case ContactEventKind::Begin: {
            ContactPair* p = FindSerial(e.serial);
            if (!p || p->ending) return;
            if (e.a->IsDestroying() || e.b->IsDestroying()) return;
            // Set before the callbacks run: if one of them removes a collider, RemoveCollider sees
            // that an exit is owed.
            p->reported = true;
            enter = true;
            break;
        }
        case ContactEventKind::End: {
            ContactPair* p = FindSerial(e.serial);
            // The pair was revived after this End was queued, or an earlier End already erased it.
            if (!p || !p->ending) return;
            bool reported = p->reported;
            // Erased before the callbacks, which may change pairs themselves; the event holds what
            // they need.
            pairs.erase(pairs.begin() + (p - pairs.data()));
            if (!reported) return;
            break;
        }
        // The pair went when the collider was removed, and this event was queued just for contacts
        // already reported, so it is sent as it stands.
        case ContactEventKind::Exit:
            break;
    }
    SendSide(e, enter, true);
    SendSide(e, enter, false);
}

// ================= queries =================

bool PhysicsWorld::Passes(const b2Fixture* f, const ContactFilter2D& filter) const {
    // Shared by all queries. A collider that is being destroyed no longer shows up, even while its
    // fixtures are still in Box2D.
    PhysicsCollider* pc = ProxyOf(f);
    if (!pc) return false;
    if (!filter.useTriggers && f->IsSensor()) return false;
    return !pc->collider->IsDestroying();
}

namespace {

// Collects colliders whose fixtures overlap a shape (or contain a point), one entry per collider.
struct OverlapQuery final : b2QueryCallback {
    PhysicsWorld* w = nullptr;
    const ContactFilter2D* filter = nullptr;
    const b2Shape* shape = nullptr;  // none: point test
    b2Transform xf;
    b2Vec2 point;
    const b2Body* skipBody = nullptr;
    Collider2D** out = nullptr;
    int capacity = 0;
    int count = 0;

    bool ReportFixture(b2Fixture* f) override {
        // True means go on with the next fixture, not that this one counts.
        if (f->GetBody() == skipBody || !w->Passes(f, *filter)) return true;
        PhysicsCollider* pc = ProxyOf(f);
        if (pc->queryMark == w->queryCounter) return true;
        bool hit = shape ? b2TestOverlap(shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())
                         : f->TestPoint(point);
        if (!hit) return true;
        // The mark is set on a hit alone, so a collider missed with one fixture can still be found
        // by another.
        pc->queryMark = w->queryCounter;
        out[count++] = pc->collider;
        return count < capacity;
    }
};

struct RayQuery final : b2RayCastCallback {
    PhysicsWorld* w = nullptr;
    const ContactFilter2D* filter = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!w->Passes(f, *filter)) return -1;  // ignore, go on
        w->rayHits.push_back({ProxyOf(f), point, normal, fraction});
        return 1;  // every hit, not only the nearest
    }
};

// The colliders that contain a point, as hits at the start of a cast.
struct StartInsideQuery final : b2QueryCallback {
    PhysicsWorld* w = nullptr;
    const ContactFilter2D* filter = nullptr;
    b2Vec2 point, normal;
    bool ReportFixture(b2Fixture* f) override {
        if (w->Passes(f, *filter) && f->TestPoint(point))
            w->rayHits.push_back({ProxyOf(f), point, normal, 0});
        return true;
    }
};

// Point (3, 2) becomes the square from 2.9999 to 3.0001 by 1.9999 to 2.0001, enough for the broad
// phase to name candidates; TestPoint has the final say.
b2AABB AroundPoint(b2Vec2 p) {
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    return box;
}

}  // namespace

int PhysicsSystem::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                                   Collider2D** results, int capacity) {
    PhysicsWorld& w = *_impl;
    PhysicsCollider* pc = collider._proxy;
    if (!pc || pc->owner != &w || capacity <= 0 || !results) return 0;
    // The asking collider is where its transform says, even if that was written during this step.
    PhysicsBody& pb = *pc->body;
    uint64_t s = pb.transform->WriteStamp();
    // SyncBody may replace fixtures, so this has to come before the loop that reads them.
    if (s != pb.seenStamp) {
        pb.seenStamp = s;
        w.SyncBody(pb);
    }
    OverlapQuery q;
    q.w = &w;
    q.filter = &filter;
    // Leaves out the asking collider and the others on its body.
    q.skipBody = pb.body;
    q.out = results;
    q.capacity = capacity;
    q.xf = pb.body->GetTransform();
    // Raised once for the whole call, so a collider touched by two of our fixtures fills one slot.
    ++w.queryCounter;
    for (b2Fixture* f : pc->fixtures) {
        q.shape = f->GetShape();
        b2AABB box;
        q.shape->ComputeAABB(&box, q.xf, 0);
        w.world.QueryAABB(&q, box);
        if (q.count >= capacity) break;
    }
    return q.count;
}

int PhysicsSystem::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, const ContactFilter2D& filter,
                              Collider2D** results, int capacity) {
    if (capacity <= 0 || !results) return 0;
    PhysicsWorld& w = *_impl;
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f));
    // Drops the skin Box2D puts round polygons, so something just beside the box is not counted.
    box.m_radius = 0;
    OverlapQuery q;
    q.w = &w;
    q.filter = &filter;
    q.shape = &box;
    q.xf.Set(B(center), angleDegrees * Mathf::Deg2Rad);
    q.out = results;
    q.capacity = capacity;
    ++w.queryCounter;
    b2AABB aabb;
    box.ComputeAABB(&aabb, q.xf, 0);
    w.world.QueryAABB(&q, aabb);
    return q.count;
}

int PhysicsSystem::OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                                 Collider2D** results, int capacity) {
    if (capacity <= 0 || !results) return 0;
    PhysicsWorld& w = *_impl;
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius), MinRadius);
    OverlapQuery q;
    q.w = &w;
    q.filter = &filter;
    q.shape = &circle;
    q.xf.Set(B(center), 0);
    q.out = results;
    q.capacity = capacity;
    ++w.queryCounter;
    b2AABB aabb;
    circle.ComputeAABB(&aabb, q.xf, 0);
    w.world.QueryAABB(&q, aabb);
    return q.count;
}

int PhysicsSystem::OverlapPoint(Vec2 point, const ContactFilter2D& filter, Collider2D** results,
                                int capacity) {
    if (capacity <= 0 || !results) return 0;
    PhysicsWorld& w = *_impl;
    OverlapQuery q;
    q.w = &w;
    q.filter = &filter;
    q.point = B(point);
    q.out = results;
    q.capacity = capacity;
    ++w.queryCounter;
    w.world.QueryAABB(&q, AroundPoint(q.point));
    return q.count;
}

int PhysicsSystem::Linecast(Vec2 start, Vec2 end, const ContactFilter2D& filter, RaycastHit2D* results,
                            int capacity) {
    if (capacity <= 0 || !results) return 0;
    PhysicsWorld& w = *_impl;
    // The list is shared by all casts on this world and keeps its capacity between them.
    w.rayHits.clear();
    b2Vec2 a = B(start), b = B(end);
    b2Vec2 d = b - a;
    float length = d.Length();
    StartInsideQuery inside;
    inside.w = &w;
    inside.filter = &filter;
    inside.point = a;
    // Box2D's ray test finds nothing for a solid shape the ray starts in, so those colliders are
    // gathered apart at fraction 0, with a normal facing back along the line.
    inside.normal = length > 0 ? -(1.f / length) * d : b2Vec2(0, 0);
    w.world.QueryAABB(&inside, AroundPoint(a));
    // A ray of no length trips an assert in Box2D.
    if (length > 1e-6f) {
        RayQuery ray;
        ray.w = &w;
        ray.filter = &filter;
        w.world.RayCast(&ray, a, b);
    }
    // Nearest first; equal distances keep the order they were found in.
    auto& hits = w.rayHits;
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].fraction < hits[j - 1].fraction; --j)
            std::swap(hits[j], hits[j - 1]);
    ++w.queryCounter;
    int n = 0;
    for (const auto& h : hits) {
        // After sorting, the first hit of each collider is its nearest; hits on its other fixtures
        // are passed over.
        if (h.collider->queryMark == w.queryCounter) continue;
        h.collider->queryMark = w.queryCounter;
        RaycastHit2D& r = results[n++];
        r.collider = h.collider->collider;
        r.rigidbody = h.collider->body->rigidbody;
        r.point = V(h.point);
        r.normal = V(h.normal);
        r.fraction = h.fraction;
        r.distance = h.fraction * length;
        if (n >= capacity) break;
    }
    return n;
}

int PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter,
                           RaycastHit2D* results, int capacity) {
    Vec2 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0) return 0;
    // A negative distance counts as 0, so just colliders around the origin can be hit.
    return Linecast(origin, origin + dir * std::max(distance, 0.f), filter, results, capacity);
}

// ================= the current world =================

namespace Physics2D {
// Without a current system this falls back to ordinary earth gravity.
Vec2 Gravity() {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Gravity() : Vec2{0, -9.81f};
}
// Has no effect while there is no current system; the value is not kept for a later one.
void SetGravity(Vec2 g) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetGravity(g);
}
int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, Collider2D** results,
                    int capacity) {
    // Like the queries below, this finds nothing and leaves results untouched when no system is
    // current.
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapCollider(collider, filter, results, capacity) : 0;
}
int OverlapBox(Vec2 center, Vec2 size, float angleDegrees, const ContactFilter2D& filter,
               Collider2D** results, int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapBox(center, size, angleDegrees, filter, results, capacity) : 0;
}
int OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, Collider2D** results,
                  int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapCircle(center, radius, filter, results, capacity) : 0;
}
int OverlapPoint(Vec2 point, const ContactFilter2D& filter, Collider2D** results, int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapPoint(point, filter, results, capacity) : 0;
}
int Linecast(Vec2 start, Vec2 end, const ContactFilter2D& filter, RaycastHit2D* results, int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Linecast(start, end, filter, results, capacity) : 0;
}
int Raycast(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter, RaycastHit2D* results,
            int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Raycast(origin, direction, distance, filter, results, capacity) : 0;
}
}  // namespace Physics2D

}  // namespace Engine
