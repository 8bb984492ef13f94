#pragma once
// Engine dictionary: maps integer or string keys to objects, holding one reference to each value.
#include "engine/base/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Dictionary : public Ref {
public:
    static Dictionary* create();
    ~Dictionary() override;

    // Replaces any value under the key (releasing it); a null value removes the key.
    void setObject(Ref* value, int key);
    void setObject(Ref* value, const std::string& key);
    Ref* objectForKey(int key) const;          // null when absent
    Ref* objectForKey(const std::string& key) const;
    void removeObjectForKey(int key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::size_t count() const { return ints_.size() + strings_.size(); }
    std::vector<int> allIntKeys() const;
    std::vector<std::string> allStringKeys() const;

private:
    std::map<int, Ref*> ints_;
    std::map<std::string, Ref*> strings_;
};

} // namespace engine
