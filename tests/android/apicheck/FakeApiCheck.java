import java.io.DataInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Member;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

// Every Android member the app's compiled classes use, as their bytecode names it (fields, methods,
// constructors, the methods they override, the interfaces their lambdas implement), must be in the
// fake Android classes with the stubs' signature: the same descriptor, static or not, the same access.
// The stubs carry the platform's signatures, so the fakes cannot drift from what the app compiles
// against. Arguments: APP_CLASSES STUB_CLASSES FAKE_CLASSES.
public final class FakeApiCheck {
    private static final String APP = "com/dorvika/pellovastrin/";

    // One reference from the app's bytecode.
    private static final class Ref {
        final String owner, name, descriptor, kind;
        Ref(String kind, String owner, String name, String descriptor) {
            this.kind = kind;
            this.owner = owner;
            this.name = name;
            this.descriptor = descriptor;
        }
        @Override
        public String toString() { return owner.replace('/', '.') + "." + name + descriptor; }
        @Override
        public boolean equals(Object o) { return o instanceof Ref && toString().equals(o.toString()) && kind.equals(((Ref) o).kind); }
        @Override
        public int hashCode() { return toString().hashCode(); }
    }

    // What the class file says: its references, its super types, its own methods.
    private static final class ClassFile {
        String name, superName;
        final List<String> interfaces = new ArrayList<>();
        final List<Ref> refs = new ArrayList<>();
        final List<String[]> methods = new ArrayList<>();  // {name, descriptor, access}
    }

    private static final List<String> problems = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        File appDir = new File(args[0]);
        ClassLoader platform = ClassLoader.getPlatformClassLoader();
        URLClassLoader stubs = new URLClassLoader(new URL[] {new File(args[1]).toURI().toURL()}, platform);
        URLClassLoader fakes = new URLClassLoader(new URL[] {new File(args[2]).toURI().toURL()}, platform);
        URLClassLoader app = new URLClassLoader(new URL[] {appDir.toURI().toURL()}, stubs);

        List<ClassFile> classes = new ArrayList<>();
        collect(appDir, classes);
        if (classes.isEmpty()) throw new IllegalStateException("no app classes in " + appDir);
        Set<Ref> used = new LinkedHashSet<>();
        int overrides = 0;
        for (ClassFile c : classes) {
            for (Ref r : c.refs) {
                String owner = platformOwner(r.owner, app);
                if (owner != null) used.add(new Ref(r.kind, owner, r.name, r.descriptor));
            }
            for (String type : superTypes(c)) {
                String owner = platformOwner(type, app);
                if (owner == null) continue;
                try {
                    Class.forName(owner.replace('/', '.'), false, fakes);
                } catch (ClassNotFoundException e) {
                    problems.add("no fake class " + owner + ", which " + c.name + " extends");
                }
            }
            // The app's methods that the platform calls: overrides of a platform class's methods.
            for (String[] m : c.methods) {
                if (m[0].startsWith("<") || (Integer.parseInt(m[2]) & (Modifier.STATIC | Modifier.PRIVATE)) != 0) continue;
                for (String type : superTypes(c)) {
                    String owner = platformOwner(type, app);
                    if (owner == null) continue;
                    Member inStub = find(Class.forName(owner.replace('/', '.'), false, stubs), "method", m[0], m[1]);
                    if (inStub != null && !Modifier.isPrivate(inStub.getModifiers())) {
                        used.add(new Ref("method", owner, m[0], m[1]));
                        ++overrides;
                    }
                }
            }
        }
        for (Ref r : used) compare(r, stubs, fakes);
        for (String p : problems) System.out.println("MISMATCH: " + p);
        System.out.println(used.size() + " platform members the app uses (" + overrides + " overridden), "
                           + problems.size() + " not as in the stubs");
        System.exit(problems.isEmpty() && used.size() > 40 ? 0 : 1);
    }

    private static List<String> superTypes(ClassFile c) {
        List<String> types = new ArrayList<>(c.interfaces);
        if (c.superName != null) types.add(0, c.superName);
        return types;
    }

    // The platform class a reference really goes to: an app class's inherited members are the first
    // platform ancestor's; null for the app's own and the JDK's.
    private static String platformOwner(String owner, ClassLoader app) throws ClassNotFoundException {
        String element = owner.replaceAll("^\\[+L?|;$", "");
        if (element.startsWith("android/") || element.startsWith("javax/microedition/")) return element;
        if (!element.startsWith(APP)) return null;
        for (Class<?> c = Class.forName(element.replace('/', '.'), false, app); c != null; c = c.getSuperclass()) {
            String name = c.getName().replace('.', '/');
            if (name.startsWith("android/")) return name;
        }
        return null;
    }

    private static void compare(Ref r, ClassLoader stubs, ClassLoader fakes) throws ClassNotFoundException {
        Member stub = find(Class.forName(r.owner.replace('/', '.'), false, stubs), r.kind, r.name, r.descriptor);
        if (stub == null) {
            // A member the app's own class declares (called on the app's class, found nowhere above).
            return;
        }
        Class<?> fakeClass;
        try {
            fakeClass = Class.forName(r.owner.replace('/', '.'), false, fakes);
        } catch (ClassNotFoundException e) {
            problems.add("no fake class for " + r);
            return;
        }
        Member fake = find(fakeClass, r.kind, r.name, r.descriptor);
        if (fake == null) {
            problems.add(r + " is not in the fakes");
        } else if (Modifier.isStatic(fake.getModifiers()) != Modifier.isStatic(stub.getModifiers())) {
            problems.add(r + " is static in one of stubs and fakes only");
        } else if (access(fake.getModifiers()) != access(stub.getModifiers())) {
            problems.add(r + " has other access in the fakes");
        } else if (r.kind.equals("lambda") && !signature((Method) fake).equals(signature((Method) stub))) {
            problems.add(r + signature((Method) stub) + " is " + signature((Method) fake) + " in the fakes");
        }
    }

    private static int access(int modifiers) {
        return modifiers & (Modifier.PUBLIC | Modifier.PROTECTED | Modifier.PRIVATE);
    }

    // The member of that name and descriptor on the class or the types above it.
    private static Member find(Class<?> c, String kind, String name, String descriptor) {
        if (c == null) return null;
        if (kind.equals("field")) {
            for (Field f : c.getDeclaredFields())
                if (f.getName().equals(name) && descriptor(f.getType()).equals(descriptor)) return f;
        } else if (name.equals("<init>")) {
            for (Constructor<?> k : c.getDeclaredConstructors())
                if (descriptor(k.getParameterTypes(), void.class).equals(descriptor)) return k;
            return null;
        } else if (kind.equals("lambda")) {
            // The interface a lambda implements: its one method of that name.
            for (Method m : c.getDeclaredMethods())
                if (m.getName().equals(name) && Modifier.isAbstract(m.getModifiers())) return m;
        } else {
            for (Method m : c.getDeclaredMethods())
                if (m.getName().equals(name) && descriptor(m.getParameterTypes(), m.getReturnType()).equals(descriptor)) return m;
        }
        Member above = find(c.getSuperclass(), kind, name, descriptor);
        for (Class<?> i : c.getInterfaces())
            if (above == null) above = find(i, kind, name, descriptor);
        return above;
    }

    private static String signature(Method m) { return descriptor(m.getParameterTypes(), m.getReturnType()); }

    private static String descriptor(Class<?>[] parameters, Class<?> result) {
        StringBuilder d = new StringBuilder("(");
        for (Class<?> p : parameters) d.append(descriptor(p));
        return d.append(')').append(descriptor(result)).toString();
    }

    private static String descriptor(Class<?> t) {
        if (t.isArray()) return t.getName().replace('.', '/');
        if (t == void.class) return "V";
        if (t == boolean.class) return "Z";
        if (t == byte.class) return "B";
        if (t == char.class) return "C";
        if (t == short.class) return "S";
        if (t == int.class) return "I";
        if (t == long.class) return "J";
        if (t == float.class) return "F";
        if (t == double.class) return "D";
        return "L" + t.getName().replace('.', '/') + ";";
    }

    private static void collect(File dir, List<ClassFile> out) throws IOException {
        File[] children = dir.listFiles();
        if (children == null) return;
        for (File f : children) {
            if (f.isDirectory()) collect(f, out);
            else if (f.getName().endsWith(".class")) out.add(read(f));
        }
    }

    // The parts of a class file this check needs (JVMS 4.1, 4.4).
    private static ClassFile read(File file) throws IOException {
        try (DataInputStream in = new DataInputStream(new FileInputStream(file))) {
            if (in.readInt() != 0xCAFEBABE) throw new IOException("not a class file: " + file);
            in.readUnsignedShort();
            in.readUnsignedShort();
            int count = in.readUnsignedShort();
            Object[] pool = new Object[count];
            int[][] links = new int[count][];
            int[] tags = new int[count];
            for (int i = 1; i < count; ++i) {
                int tag = in.readUnsignedByte();
                tags[i] = tag;
                switch (tag) {
                case 1: pool[i] = in.readUTF(); break;
                case 3: case 4: in.readInt(); break;
                case 5: case 6: in.readLong(); ++i; break;
                case 7: case 8: case 16: case 19: case 20: links[i] = new int[] {in.readUnsignedShort()}; break;
                case 9: case 10: case 11: case 12: case 17: case 18:
                    links[i] = new int[] {in.readUnsignedShort(), in.readUnsignedShort()};
                    break;
                case 15: links[i] = new int[] {in.readUnsignedByte(), in.readUnsignedShort()}; break;
                default: throw new IOException("unknown constant tag " + tag + " in " + file);
                }
            }
            ClassFile c = new ClassFile();
            in.readUnsignedShort();
            c.name = className(pool, links, in.readUnsignedShort());
            int superIndex = in.readUnsignedShort();
            c.superName = superIndex == 0 ? null : className(pool, links, superIndex);
            int interfaces = in.readUnsignedShort();
            for (int i = 0; i < interfaces; ++i) c.interfaces.add(className(pool, links, in.readUnsignedShort()));
            for (int i = 1; i < count; ++i) {
                if (tags[i] == 9 || tags[i] == 10 || tags[i] == 11) {
                    int[] nameAndType = links[links[i][1]];
                    c.refs.add(new Ref(tags[i] == 9 ? "field" : "method", className(pool, links, links[i][0]),
                                       (String) pool[nameAndType[0]], (String) pool[nameAndType[1]]));
                } else if (tags[i] == 18) {
                    // A lambda: its method's name, and the interface it makes as the call's result.
                    int[] nameAndType = links[links[i][1]];
                    String type = (String) pool[nameAndType[1]];
                    String result = type.substring(type.indexOf(')') + 1);
                    if (result.startsWith("L"))
                        c.refs.add(new Ref("lambda", result.substring(1, result.length() - 1), (String) pool[nameAndType[0]], ""));
                }
            }
            skipMembers(in, null);
            skipMembers(in, c.methods);
            // Each method's name and descriptor were read as indexes; they are names now.
            for (String[] m : c.methods) {
                m[0] = (String) pool[Integer.parseInt(m[0])];
                m[1] = (String) pool[Integer.parseInt(m[1])];
            }
            return c;
        }
    }

    private static String className(Object[] pool, int[][] links, int index) {
        return (String) pool[links[index][0]];
    }

    private static void skipMembers(DataInputStream in, List<String[]> methods) throws IOException {
        int count = in.readUnsignedShort();
        for (int i = 0; i < count; ++i) {
            int access = in.readUnsignedShort();
            int name = in.readUnsignedShort();
            int descriptor = in.readUnsignedShort();
            if (methods != null) methods.add(new String[] {Integer.toString(name), Integer.toString(descriptor), Integer.toString(access)});
            int attributes = in.readUnsignedShort();
            for (int a = 0; a < attributes; ++a) {
                in.readUnsignedShort();
                int length = in.readInt();
                in.skipBytes(length);
            }
        }
    }
}
