#pragma once
// The player's menu selections and sound switches; fills the stored settings
// with their first-run values.

#include <string>

class GameConfig {
public:
    static GameConfig* getInstance();
    /// The next getInstance() starts again from the first selections.
    static void destroyInstance();

    /// First run only: writes every stored key's first value.
    void init();

    /// Read from the store on every call.
    bool getSoundEnable() const;
    bool getEffectEnable() const;
    void setSoundEnable(bool on);
    void setEffectEnable(bool on);

    virtual std::string getSelectRoleName() const { return _selectRoleName; }
    virtual void setSelectRoleName(std::string name) { _selectRoleName = std::move(name); }
    virtual std::string getSelectSceneName() const { return _selectSceneName; }
    virtual void setSelectSceneName(std::string name) { _selectSceneName = std::move(name); }
    virtual int getSelectLevel() const { return _selectLevel; }
    virtual void setSelectLevel(int level) { _selectLevel = level; }

    virtual ~GameConfig() = default;

private:
    GameConfig() = default;

    bool _soundEnabled = true;
    bool _effectEnabled = true;
    std::string _selectRoleName;
    std::string _selectSceneName;
    int _selectLevel = 0;
};
